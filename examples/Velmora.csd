<Velmora>
form caption("Velmora") size(500, 340), colour(32, 34, 44), guiMode("polling")
label bounds(10, 6, 240, 20), text("Velmora"), align("left"), fontColour(220, 224, 236), mouseInteraction(0)
rslider bounds(10, 30, 75, 75), channel("cutoff"), range(100, 12000, 2500, 0.3, 1), text("Cutoff")
rslider bounds(90, 30, 75, 75), channel("resonance"), range(0, 0.9, 0.3, 1, 0.01), text("Resonance")
rslider bounds(170, 30, 75, 75), channel("attack"), range(0.001, 2, 0.01, 0.5, 0.001), text("Attack")
rslider bounds(250, 30, 75, 75), channel("release"), range(0.01, 4, 0.5, 0.5, 0.01), text("Release")
rslider bounds(330, 30, 75, 75), channel("detune"), range(0, 25, 8, 1, 0.1), text("Detune")
rslider bounds(410, 30, 75, 75), channel("gain"), range(0, 1, 0.6, 1, 0.01), text("Gain")
combobox bounds(10, 120, 120, 24), channel("wave"), text("Saw", "Square", "Triangle"), value(1)
button bounds(140, 120, 100, 24), channel("echo"), text("Echo off", "Echo on"), value(1)
keyboard bounds(10, 155, 480, 95)
csoundoutput bounds(10, 258, 480, 74), colour(16, 17, 22), fontColour(140, 200, 160)
</Velmora>
<CsoundSynthesizer>
<CsOptions>
-n -d -+rtmidi=NULL -M0 -Q0 --midi-key-cps=4 --midi-velocity-amp=5
</CsOptions>
<CsInstruments>
; No sr: the engine runs at the audio device's rate.
ksmps = 32
nchnls = 2
0dbfs = 1

massign 0, 1

; The slider channels start at the sliders' values, so the instrument also plays before the
; widgets write them.
chn_k "cutoff", 1
chnset 2500, "cutoff"
chn_k "resonance", 1
chnset 0.3, "resonance"
chn_k "attack", 1
chnset 0.01, "attack"
chn_k "release", 1
chnset 0.5, "release"
chn_k "detune", 1
chnset 8, "detune"
chn_k "gain", 1
chnset 0.6, "gain"
chn_k "wave", 1
chnset 1, "wave"
chn_k "echo", 1
chnset 1, "echo"

; One voice: the chosen waveform and a detuned pulse through a resonant low-pass filter that opens
; with the note. MIDI notes (the window's keyboard too) give the frequency in p4 and the amplitude
; in p5; score notes give them directly.
instr 1
    icps = p4
    iamp = p5
    iattack chnget "attack"
    irelease chnget "release"
    iwave chnget "wave"
    iattack limit iattack, 0.001, 2
    ; The console at the bottom of the window shows each note as it starts.
    prints "note %.2f Hz\n", icps
    irelease limit irelease, 0.01, 4

    kcutoff chnget "cutoff"
    kresonance chnget "resonance"
    kdetune chnget "detune"
    kgain chnget "gain"
    kcutoff port kcutoff, 0.02
    kgain port kgain, 0.02

    aenvelope madsr iattack, 0.3, 0.6, irelease
    kfilterenvelope madsr iattack, 0.4, 0.3, irelease

    ; The combo box's items 1 to 3: saw, square, triangle.
    imode = (iwave == 2 ? 10 : (iwave == 3 ? 12 : 0))
    asaw vco2 0.5, icps, imode
    apulse vco2 0.35, icps * cent(kdetune), 2, 0.4
    asub poscil 0.3, icps * 0.5

    kfrequency limit kcutoff * (0.4 + 1.6 * kfilterenvelope), 40, sr * 0.45
    afiltered moogladder asaw + apulse + asub, kfrequency, kresonance

    aout = afiltered * aenvelope * iamp * kgain
    outs aout, aout * 0.92
endin

; A slow stereo echo on everything the voices play, while the echo button is on.
instr 99
    kecho chnget "echo"
    kecho port kecho, 0.05
    aleft, aright monitor
    adelayleft vdelay3 aleft, 330, 1000
    adelayright vdelay3 aright, 410, 1000
    outs adelayleft * 0.25 * kecho, adelayright * 0.25 * kecho
endin
</CsInstruments>
<CsScore>
; A short phrase so the instrument sounds as soon as it starts; then it waits for MIDI.
i 99 0 -1
i 1 0.0 0.9 220.00 0.5
i 1 0.5 0.9 277.18 0.4
i 1 1.0 0.9 329.63 0.4
i 1 1.5 2.0 440.00 0.5
i 1 3.0 0.9 196.00 0.5
i 1 3.5 0.9 246.94 0.4
i 1 4.0 0.9 293.66 0.4
i 1 4.5 2.5 392.00 0.5
i 1 7.0 3.0 110.00 0.45
i 1 7.0 3.0 164.81 0.35
f 0 z
</CsScore>
</CsoundSynthesizer>
