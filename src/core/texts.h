#pragma once

// The numbers of the texts that several windows show; a window's own are named beside it. Numbers
// from 20000 up are shared out in resources/README.md.
namespace Text {
enum : int {
    programName = 17000,
    messageTitle = 17017,
    fileDialogTitle = 17039,
    ok = 17058,
    cancel = 17059,
    help = 17060,
    width = 17071,
    height = 17072,
    previewOfClip = 18339,
    previewOfSample = 18340,
    mono = 18485,
    stereo = 18486,
    eightBits = 18487,
    sixteenBits = 18488,
    channels = 18490,
    sampleSize = 18491,
    rangeStart = 18502,
    rangeEnd = 18504,
    pathTooLong = 20000,
    replaceFileQuestion = 20001,
    noMemoryForPictures = 20003, // %1 x %2 pixels

    // The names of edits in the undo history.
    undoInsert = 17024,
    undoMove = 17025,
    undoDelete = 17026,
    undoPreferences = 17029,
    undoCut = 17031,
    undoPaste = 17032,
    undoTrim = 17043,
    undoTransition = 17044,
    undoTitle = 17061,
    undoProperties = 17062,
    undoOverlay = 17063,
    undoEffects = 17069,
    undoPath = 17075,
    undoDetachAudio = 17093,
    undoClipList = 17109,
    undoVolume = 20002,
};
} // namespace Text
