<Velmora>
form caption("Every widget") size(920, 640), colour(38, 44, 58), guiMode("polling")
label bounds(10, 10, 180, 24), text("Every widget"), align("left"), fontColour(230, 232, 240), mouseInteraction(0)
infobutton bounds(200, 10, 80, 24), text("Notes"), file("EveryWidget.txt"), colour(70, 90, 130)
presetbutton bounds(290, 10, 100, 24)
filebutton bounds(400, 10, 100, 24), channel("chosenFile"), text("Open file")
button bounds(510, 10, 90, 24), channel("mute"), text("Mute", "Muted")
checkbox bounds(610, 10, 100, 24), channel("hold"), text("Hold"), fontColour:0(230, 232, 240)
optionbutton bounds(720, 10, 90, 24), channel("shape"), text("Sine", "Square", "Saw")
combobox bounds(820, 10, 90, 24), channel("octave"), text("Low", "Middle", "High"), value(2)

rslider bounds(10, 44, 70, 70), channel("gain"), range(0, 1, 0.5, 1, 0.01), text("Gain")
encoder bounds(10, 120, 70, 74), channel("pan"), text("Pan")
vslider bounds(90, 44, 30, 150), channel("tone"), range(0, 1, 0.7, 1, 0.01)
vrange bounds(130, 44, 30, 150), channel("lowNote", "highNote"), range(0, 127, 36:84, 1, 1)
hslider bounds(170, 44, 250, 30), channel("detune"), range(-50, 50, 0, 1, 1), text("Detune")
hrange bounds(170, 84, 250, 30), channel("loopStart", "loopEnd"), range(0, 1, 0.2:0.8, 1, 0.01)
nslider bounds(170, 124, 90, 26), channel("tempo"), range(40, 240, 120, 1, 1), text("Tempo")
hmeter bounds(270, 128, 150, 16), channel("levelLeft"), meterColour(0, 200, 120)
vmeter bounds(430, 44, 16, 150), channel("levelRight"), meterColour(0, 200, 120)
listbox bounds(456, 44, 124, 150), channel("scale"), text("Major", "Minor", "Dorian", "Lydian", "Pentatonic")
xypad bounds(590, 44, 150, 150), channel("padX", "padY"), text("Filter")
texteditor bounds(750, 44, 160, 30), channel("message"), text("Type and press Return")
textbox bounds(750, 84, 160, 110), file("EveryWidget.txt")

screw bounds(10, 204, 24, 24)
light bounds(44, 204, 24, 24), channel("beat"), colour(255, 190, 40)
cvinput bounds(78, 204, 24, 24), channel("cvIn")
cvoutput bounds(112, 204, 24, 24), channel("cvOut")
image bounds(146, 204, 60, 24), colour(120, 70, 160), shape("rounded")
line bounds(216, 214, 120, 4), colour(200, 200, 210)
path bounds(346, 204, 120, 24), points(0, 20, 30, 4, 60, 20, 90, 4, 118, 20), colour(240, 120, 60)
groupbox bounds(476, 204, 434, 90), text("Group"), colour(52, 60, 80)

gentable bounds(10, 304, 300, 120), tableNumber(1), tableColour:0(90, 200, 250)
soundfiler bounds(320, 304, 300, 120), tableNumber(2), colour(250, 200, 90)
signaldisplay bounds(630, 304, 280, 120), signalVariable("aout"), displayType("waveform")

eventsequencer bounds(10, 434, 300, 130), channel("step"), matrixCols(4), matrixRows(8)
keyboard bounds(320, 434, 590, 60)
keyboarddisplay bounds(320, 504, 590, 60)

csoundoutput bounds(10, 574, 900, 56), colour(16, 17, 22), fontColour(140, 200, 160)
</Velmora>
<CsoundSynthesizer>
<CsOptions>
-n -+rtmidi=NULL -M0 -Q0 --midi-key-cps=4 --midi-velocity-amp=5
</CsOptions>
<CsInstruments>
; No sr: the engine runs at the audio device's rate.
ksmps = 32
nchnls = 2
0dbfs = 1

massign 0, 1

chn_k "gain", 1
chnset 0.5, "gain"
chn_k "tone", 1
chnset 0.7, "tone"
chn_k "detune", 1
chn_k "mute", 1

; The table view shows a sine, the sound-file view a table of noise.
giSine ftgen 1, 0, 1024, 10, 1
giNoise ftgen 2, 0, 8192, 21, 1

; One voice from the keyboard: the gain, tone, detune and mute controls shape it.
instr 1
    prints "note %.2f Hz\n", p4
    kgain chnget "gain"
    ktone chnget "tone"
    kdetune chnget "detune"
    kmute chnget "mute"
    kgain port kgain * (1 - kmute), 0.02
    aenvelope madsr 0.01, 0.2, 0.6, 0.3
    asig vco2 0.4 * p5, p4 * cent(kdetune)
    asig tone asig, 200 + 8000 * ktone
    aout = asig * aenvelope * kgain
    outs aout, aout
endin

; The meters follow the output level, the light blinks once a second and the signal display
; shows the output.
instr 99
    aleft, aright monitor
    aout = aleft
    display aout, 0.05, 1
    kleft rms aleft
    kright rms aright
    chnset kleft * 3, "levelLeft"
    chnset kright * 3, "levelRight"
    kbeat metro 1
    chnset kbeat, "beat"
    ; What the text editor sends appears in the console.
    Smessage chnget "message"
    kchanged changed2 Smessage
    printf "message: %s\n", kchanged, Smessage
endin
</CsInstruments>
<CsScore>
i 99 0 -1
i 1 0.0 0.6 261.63 0.5
i 1 0.5 0.6 329.63 0.5
i 1 1.0 1.2 392.00 0.5
f 0 z
</CsScore>
</CsoundSynthesizer>
