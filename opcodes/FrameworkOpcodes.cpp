/*
 * Registers the program's opcodes with a Csound engine from one table. Each row ties a name and
 * its type strings to a record type, and the row template derives the record's size and its two
 * C-style entry functions from that type. When an instrument runs, the engine calls such an entry
 * with raw memory for the record; the entry sets the engine pointer, calls init or kperf and turns
 * an exception into an engine error. registerFrameworkOpcodes appends the rows in table order,
 * which matters wherever one name has several rows.
 */
#include "FrameworkOpcodes.h"

#include "ChannelStateOpcodes.h"
#include "FileStringOpcodes.h"
#include "JsonStateOpcodes.h"
#include "WidgetIdentifierOpcodes.h"
#include "WidgetValueOpcodes.h"

namespace
{

/** An init entry: stores the engine pointer and calls the record's init; nothing escapes it. */
template <typename Record>
int initEntry (CSOUND* csound, void* p)
{
    // The engine hands over plain memory and no constructor runs, here or elsewhere in the entry.
    // A record can therefore hold only members that need no construction, such as the STRINGDAT in
    // PathOf, and not a std::string.
    auto* record = static_cast<Record*> (p);
    // The record reports errors and reaches the engine through this member, so it must be set
    // before init is called.
    record->csound = reinterpret_cast<csnd::Csound*> (csound);

    // An exception must not unwind into the engine's C code, which cannot handle it. This is the
    // last place to stop one thrown by a string, container or JSON call.
    try
    {
        return record->init();
    }
    catch (...)
    {
        return csound->InitError (csound, "%s\n", "the opcode failed (out of memory)");
    }
}

/** A performance entry: also sets the record's sample offset and count from its instance. */
template <typename Record>
int performanceEntry (CSOUND* csound, void* p)
{
    auto* record = static_cast<Record*> (p);
    record->csound = reinterpret_cast<csnd::Csound*> (csound);
    // Works out the offset and sample count of the current control period from the instance, so it
    // has to come after the record is known and before kperf on every call.
    record->nsmps_set();

    try
    {
        return record->kperf();
    }
    catch (...)
    {
        // The same pointer is read both as the record and as its OPDS header, which holds only
        // while each record type begins with that header, as the csnd plugin bases do.
        return csound->PerfError (csound, static_cast<OPDS*> (p), "%s\n", "the opcode failed (out of memory)");
    }
}

// The values are bits that the engine tests one by one: init is 1, perf is 2 and both together are
// 3. A row with perf alone never gets its init called, so its kperf cannot count on anything
// prepared there; the performance form of the channel save, for example, runs only run (2).
enum Runs : int
{
    init = 1,
    perf = 2,
    initPerf = 3
};

// One opcode entry, holding what AppendOpcode needs. Several rows may share a name and even a
// record type, differing in their type strings or in when they run.
struct Row
{
    // The part after a dot only tells entries apart; instruments write the name up to the dot, so
    // "strRemove.ii" is used as strRemove.
    const char* name;
    // An empty string means that the opcode has no output, as in the setters.
    const char* outputs;
    // These types must agree with how the record reads its arguments, because nothing checks the
    // two against each other. Lower-case o and upper-case O stand for optional numbers that
    // default to 0, P for one that defaults to 1, and W for any number of strings.
    const char* inputs;
    int runs;
    // The engine sets aside this many bytes for each use of the opcode in an instrument instance.
    int recordSize;
    SUBR initFunction;
    // Filled in for every row, also those that run at init only. A record without a kperf of its
    // own, such as FileToStr, takes the one inherited from its plugin base, and the engine does
    // not call it.
    SUBR performanceFunction;
};

// Size and both entry functions come from the single Record parameter, so a row cannot pair one
// record's size with another's functions.
template <typename Record>
constexpr Row row (const char* name, const char* outputs, const char* inputs, int runs)
{
    // The largest size that fits is 65535 bytes. A larger record would be cut to its low 16 bits
    // and get too little memory, so it stops the build instead.
    static_assert (sizeof (Record) <= 0xffff, "the engine keeps record sizes in 16 bits");
    return { name, outputs, inputs, runs, (int) sizeof (Record), &initEntry<Record>, &performanceEntry<Record> };
}

namespace Json = JsonStateOpcodes;
namespace Value = WidgetValueOpcodes;
namespace Ident = WidgetIdentifierOpcodes;
namespace Files = FileStringOpcodes;
namespace States = ChannelStateOpcodes;

// The order of addition: among entries of one name the engine takes the first whose types fit.
const Row registrationTable[] = {
    row<Files::StrToFile> ("strToFile.SSO", "i", "SSO", init),                                          // 1
    row<Files::FileToStr> ("fileToStr.i", "S", "S", init),                                              // 2
    row<States::Save> ("velmoraChannelStateSave.i", "i", "S", init),                                    // 3
    row<States::Save> ("velmoraChannelStateSave.k", "k", "S", perf),                                    // 4
    row<States::Recall<false>> ("velmoraChannelStateRecall.i", "i", "S", init),                         // 5
    row<States::Recall<false>> ("velmoraChannelStateRecall.k", "k", "SO", perf),                        // 6
    row<States::Recall<true>> ("velmoraChannelStateRecall.k", "k", "SS[]", perf),                       // 7
    row<Files::StrToArray> ("strToArray.ii", "S[]", "SS", init),                                        // 8
    row<Files::StrRemove> ("strRemove.ii", "S", "SSo", init),                                           // 9
    row<Json::WriteStateData> ("velmoraWriteStateData.ss", "", "iS", init),                             // 10
    row<Json::ReadStateData> ("velmoraReadStateData.i", "S", "", initPerf),                             // 11
    row<Json::GetNumber> ("velmoraGetStateValue.s", "i", "S", init),                                    // 12
    row<Json::GetNumber> ("velmoraGetStateValue.s", "k", "S", initPerf),                                // 13
    row<Json::GetNumberArray> ("velmoraGetStateValue.s", "k[]", "S", initPerf),                         // 14
    row<Json::GetNumberArray> ("velmoraGetStateValue.s", "i[]", "S", init),                             // 15
    row<Json::GetString> ("velmoraGetStateValue.s", "S", "S", init),                                    // 16
    row<Json::GetStringArray> ("velmoraGetStateValue.s", "S[]", "S", initPerf),                         // 17
    row<Json::SetNumber> ("velmoraSetStateValue.s", "", "Sk", initPerf),                                // 18
    row<Json::SetNumber> ("velmoraSetStateValue.s", "", "Si", init),                                    // 19
    row<Json::SetNumberArray> ("velmoraSetStateValue.s", "", "Si[]", init),                             // 20
    row<Json::SetNumberArray> ("velmoraSetStateValue.s", "", "Sk[]", initPerf),                         // 21
    row<Json::SetString> ("velmoraSetStateValue.s", "", "SS", init),                                    // 22
    row<Json::SetString> ("velmoraSetStateValue.s", "", "SS", initPerf),                                // 23
    row<Json::SetStringArray> ("velmoraSetStateValue.s", "", "SS[]", init),                             // 24
    row<Json::SetStringArray> ("velmoraSetStateValue.s", "", "SS[]", initPerf),                         // 25
    row<Ident::SetStrings> ("velmoraSet", "", "SW", init),                                              // 26
    row<Ident::SetNumbers> ("velmoraSet", "", "SSN", init),                                             // 27
    row<Ident::SetTriggeredStrings> ("velmoraSet", "", "kSS", perf),                                    // 28
    row<Ident::SetTriggeredNumbers> ("velmoraSet", "", "kSSM", perf),                                   // 29
    row<Ident::SetTriggeredArray> ("velmoraSet", "", "kSSk[]", perf),                                   // 30
    row<Ident::SetTriggeredStrings> ("velmoraSet", "", "kSW", perf),                                    // 31
    row<Value::SetNumber> ("velmoraSetValue", "", "Si", init),                                          // 32
    row<Value::SetNumber> ("velmoraSetValue", "", "SkP", perf),                                         // 33
    row<Value::SetText> ("velmoraSetValue", "", "SS", init),                                            // 34
    row<Value::SetText> ("velmoraSetValue", "", "SSk", perf),                                           // 35
    row<Value::GetNumber> ("velmoraGetValue", "k", "S", perf),                                          // 36
    row<Value::GetNumbers> ("velmoraGetValue", "k[]", "S[]", perf),                                     // 37
    row<Value::GetNumber> ("velmoraGetValue", "i", "S", init),                                          // 38
    row<Value::GetNumberChange> ("velmoraGetValue", "kk", "S", perf),                                   // 39
    row<Value::GetNumberChanges> ("velmoraGetValue", "k[]k[]", "S[]", perf),                            // 40
    row<Value::GetText> ("velmoraGetValue", "S", "S", initPerf),                                        // 41
    row<Value::GetTexts> ("velmoraGetValue", "S[]", "S[]", initPerf),                                   // 42
    row<Value::GetTextChange> ("velmoraGetValue", "Sk", "S", initPerf),                                 // 43
    row<Value::GetTextChanges> ("velmoraGetValue", "S[]k[]", "S[]", initPerf),                          // 44
    row<Ident::GetNumbers> ("velmoraGet", "k[]", "SS", perf),                                           // 45
    row<Ident::GetNumbers> ("velmoraGet", "i[]", "SS", init),                                           // 46
    row<Value::Changed<true>> ("velmoraChanged", "Sk", "S[]", initPerf),                                // 47
    row<Value::Changed<false>> ("velmoraChanged", "kk", "S[]", initPerf),                               // 48
    row<Value::Changed<false>> ("velmoraChanged", "kk", "S[]kM", initPerf),                             // 49
    row<Value::Changed<true>> ("velmoraChanged", "Sk", "S[]kM", initPerf),                              // 50
    row<Ident::GetTexts> ("velmoraGet", "S[]", "SS", initPerf),                                         // 51
    row<Ident::GetNumber> ("velmoraGet", "k", "SS", initPerf),                                          // 52
    row<Ident::GetNumber> ("velmoraGet", "i", "SS", init),                                              // 53
    row<Ident::GetText> ("velmoraGet", "S", "SS", initPerf),                                            // 54
    row<Value::GetTextChange> ("velmoraGet", "Sk", "S", initPerf),                                      // 55
    row<Value::GetText> ("velmoraGet", "S", "S", initPerf),                                             // 56
    row<Value::GetNumberChange> ("velmoraGet", "kk", "S", initPerf),                                    // 57
    row<Value::GetNumber> ("velmoraGet", "k", "S", initPerf),                                           // 58
    row<Ident::Create> ("velmoraCreate", "", "SS", init),                                               // 59
    row<Files::CopyFile> ("velmoraCopyFile", "", "SW", init),                                           // 60
    row<Files::FindFiles<false>> ("velmoraFindFiles", "S[]", "SW", init),                               // 61
    row<Files::FindFiles<true>> ("velmoraFindFiles", "S[]", "kSW", initPerf),                           // 62
    row<Files::PathOf<Files::PathPart::name>> ("velmoraGetFilename", "S", "S", initPerf),               // 63
    row<Files::PathOf<Files::PathPart::path>> ("velmoraGetFilePath", "S", "S", initPerf),               // 64
    row<Files::PathOf<Files::PathPart::extension>> ("velmoraGetFileExtension", "S", "S", initPerf),     // 65
    row<Files::PathOf<Files::PathPart::noExtension>> ("velmoraGetFileNoExtension", "S", "S", initPerf), // 66
    row<Ident::GetWidgetChannels> ("velmoraGetWidgetChannels", "S[]", "W", init),                       // 67
};

// Adding or removing a row breaks the build until this number is changed too. A new row's place
// also matters: an init-time value fits a control-rate input as well, so velmoraSetValue with such
// a value takes the "Si" row only because it stands before "SkP".
static_assert (sizeof (registrationTable) / sizeof (registrationTable[0]) == 67, "every engine gets all 67 entries");
} // namespace

// Call this once for each engine, since a second call would append every row again. A null engine
// is ignored.
void registerFrameworkOpcodes (CSOUND* csound)
{
    if (csound == nullptr)
        return;

    // The loop must keep the table's order, as that decides between rows of one name. The 0 sets
    // no flags, and the closing nullptr means there is no separate audio-rate function. Names and
    // type strings are literals, so they outlive any engine that keeps pointers to them.
    for (const auto& entry : registrationTable)
        csound->AppendOpcode (csound, entry.name, entry.recordSize, 0, entry.runs, entry.outputs, entry.inputs,
                              entry.initFunction, entry.performanceFunction, nullptr);
}

int getFrameworkOpcodeCount() noexcept
{
    // Counted from the table at compile time. It is the number of rows offered to an engine and
    // says nothing about whether a given engine has been registered.
    return (int) (sizeof (registrationTable) / sizeof (registrationTable[0]));
}
