#include "PlantScript.h"

#include "DocumentText.h"

#include <cstdio>
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

namespace
{
/** The script's "Velmora" object. Printing stops the engine once the output limits are reached,
    so a script cannot grow the plant's widget code without bound.
*/
class VelmoraJavaClass final : public juce::DynamicObject
{
public:
    VelmoraJavaClass (juce::StringArray& outputLines, juce::JavascriptEngine& engineToStop)
        : lines (outputLines)
        , engine (engineToStop)
    {
        setMethod ("print", [this] (const juce::var::NativeFunctionArgs& args)
                   { return print (args); });
    }

    ~VelmoraJavaClass() override { clear(); }

    bool outputLimitReached = false;

private:
    juce::var print (const juce::var::NativeFunctionArgs& args)
    {
        if (args.numArguments < 1 || args.thisObject.getDynamicObject() != this || outputLimitReached)
            return juce::var::undefined();

        const auto text = args.arguments[0].toString();
        const auto bytes = (int) text.getNumBytesAsUTF8();

        if (lines.size() >= PlantScriptLimits::maximumPrintedLines || bytes > PlantScriptLimits::maximumPrintedBytes - printedBytes)
        {
            outputLimitReached = true;
            engine.stop();
            return juce::var::undefined();
        }

        printedBytes += bytes;
        lines.add (text);
        return juce::var::undefined();
    }

    juce::StringArray& lines;
    juce::JavascriptEngine& engine;
    int printedBytes = 0;
};
} // namespace

namespace
{
/** Deepest nesting a script may have: the engine's parser recurses once per bracket level and
    once per prefix operator of a run such as "!!!!x", and knows no limit of its own.
*/
constexpr int maximumBracketNesting = 512;

int deepestBracketNesting (const juce::String& script)
{
    int depth = 0, deepest = 0, prefixRun = 0;

    for (auto c : script)
    {
        if (c == '(' || c == '[' || c == '{')
            deepest = juce::jmax (deepest, ++depth);
        else if (c == ')' || c == ']' || c == '}')
            depth = juce::jmax (0, depth - 1);

        if (c == '!' || c == '~' || c == '-' || c == '+')
            deepest = juce::jmax (deepest, depth + ++prefixRun);
        else if (! juce::CharacterFunctions::isWhitespace (c))
            prefixRun = 0;
    }

    return deepest;
}

/** The process's resident memory in bytes, 0 when it cannot be read. */
juce::int64 residentBytes()
{
    long pages = 0, resident = 0;

    if (auto* statm = std::fopen ("/proc/self/statm", "r"))
    {
        if (std::fscanf (statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;

        std::fclose (statm);
    }

    return (juce::int64) resident * (juce::int64)::sysconf (_SC_PAGESIZE);
}

struct ScriptRun
{
    juce::JavascriptEngine& engine;
    const juce::String& script;
    juce::Result result = juce::Result::ok();
    juce::WaitableEvent finished{ false };
};

void* executeScriptRun (void* runToExecute)
{
    auto* run = static_cast<ScriptRun*> (runToExecute);
    run->result = run->engine.execute (run->script);
    run->finished.signal();
    return nullptr;
}

/** Runs the script on a thread of its own whose stack and the process's memory are watched
    while the caller waits, as it would for a script run in place. The engine knows no recursion
    or memory limit: a script that recurses without end would overflow the message thread's
    stack within a second, and one that keeps doubling a string would take all memory before
    the time limit. Either is stopped once it passes the limits of PlantScriptLimits.
*/
juce::Result executeWithWatch (juce::JavascriptEngine& engine, const juce::String& script)
{
    constexpr auto stackSize = PlantScriptLimits::stackBytes;
    const auto pageSize = (size_t)::sysconf (_SC_PAGESIZE);
    auto* stack = ::mmap (nullptr, stackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);

    if (stack == MAP_FAILED)
        return juce::Result::fail ("no memory for the script's stack");

    // Small pages only, so that touching the top of the stack cannot make the watched page
    // resident; a guard page at the far end, towards which the stack grows.
    ::madvise (stack, stackSize, MADV_NOHUGEPAGE);
    ::mprotect (stack, pageSize, PROT_NONE);

    ScriptRun run{ engine, script };
    pthread_attr_t attributes;
    pthread_attr_init (&attributes);
    pthread_attr_setstack (&attributes, stack, stackSize);
    pthread_t thread;
    const auto memoryAtStart = residentBytes();
    const auto started = pthread_create (&thread, &attributes, executeScriptRun, &run) == 0;
    pthread_attr_destroy (&attributes);

    if (! started)
    {
        ::munmap (stack, stackSize);
        return juce::Result::fail ("the script could not be started");
    }

    // Pages of a fresh mapping become resident only once the stack has reached them.
    auto* watchedPage = static_cast<char*> (stack) + (stackSize - PlantScriptLimits::maximumStackUse);
    juce::String stopReason;

    while (! run.finished.wait (1))
    {
        if (stopReason.isNotEmpty())
            continue;

        unsigned char resident = 0;

        if (::mincore (watchedPage, pageSize, &resident) == 0 && (resident & 1) != 0)
            stopReason = "the script recursed too deeply and was stopped";
        else if (memoryAtStart > 0 && residentBytes() - memoryAtStart > PlantScriptLimits::maximumMemoryGrowth)
            stopReason = "the script used too much memory and was stopped";

        if (stopReason.isNotEmpty())
            engine.stop();
    }

    pthread_join (thread, nullptr);
    ::munmap (stack, stackSize);

    return stopReason.isNotEmpty() ? juce::Result::fail (stopReason) : run.result;
}
} // namespace

juce::String unescapePlantText (const juce::String& text)
{
    return replaceAll (replaceAll (replaceAll (replaceAll (text, "$lt;", "<"), "&amp;", "&"), "$quote;", "\""), "$gt;", ">");
}

juce::String runPlantScript (PlantDefinition& plant, const juce::String& scriptText, juce::StringArray& scriptOutputLines)
{
    juce::JavascriptEngine engine;
    engine.maximumExecutionTime = juce::RelativeTime::seconds (PlantScriptLimits::maximumSeconds);

    juce::DynamicObject::Ptr velmora (new VelmoraJavaClass (scriptOutputLines, engine));
    auto* printer = static_cast<VelmoraJavaClass*> (velmora.get());
    engine.registerNativeObject ("Velmora", velmora.get());

    scriptOutputLines.clear();
    const auto script = unescapePlantText (scriptText);

    if (script.length() > PlantScriptLimits::maximumScriptLength)
        return "the script is longer than " + juce::String (PlantScriptLimits::maximumScriptLength) + " characters and was not run";

    if (deepestBracketNesting (script) > maximumBracketNesting)
        return "the script nests brackets more than " + juce::String (maximumBracketNesting) + " deep and was not run";

    const auto result = executeWithWatch (engine, script);

    // Printed texts may hold line breaks of their own: every line becomes one declaration line.
    if (! scriptOutputLines.isEmpty())
        plant.widgetCode.addArray (juce::StringArray::fromLines (scriptOutputLines.joinIntoString ("\n")));

    if (printer->outputLimitReached)
        return "the script printed more than " + juce::String (PlantScriptLimits::maximumPrintedLines) + " lines or " + juce::String (PlantScriptLimits::maximumPrintedBytes) + " bytes and was stopped";

    return result.failed() ? result.getErrorMessage() : juce::String();
}
