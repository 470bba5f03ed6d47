// The run time's sound functions: wave files through the wave player,
// MIDI files on the sequencer (alias "myseq"), tracks of the audio CD
// ("cdaudio"), and three functions for the picture size of media files.
// The main window is told of the device playing (NOTI_SOUNDDEVICE: 1 the
// MIDI sequence, 2 the CD) and gets the completion notice, on which it
// closes that device. MCI errors are shown at once over the top window.
#pragma once

#include "platform/wintypes.h"

enum { SOUND_DEVICE_MIDI = 1, SOUND_DEVICE_CD = 2 };

extern "C" {
// By the file's extension (any case): ".WAV" plays the wave file without
// waiting, ".MID" and ".RMI" play on the sequencer; any other file sets
// "No sound file.". 1 playing, 0 failed.
int qosoundPlay(const char* path);
// Plays one track of the audio CD (to the start of the next one); "NO of
// track is invalid." is shown for a track beyond the last. 1 or 0.
int qosoundPlayCD(int track);
// Stops the MIDI sequence (1), the CD (2) or, for any other value, the
// wave sound. 1, or 0 after an error.
int qosoundStop(int device);
// Closes the MIDI sequence (1) or the CD (2): the MCI result, 0 closed;
// any other value comes back unchanged.
int qosoundClose(int device);

// Opens a media file, waiting (the wait cursor shown): its MCI device id,
// 0 on failure (the error shown).
UINT mciOpenFile(const char* path);
// The device's source rectangle (the video's frame): 1, or 0 with an empty
// rectangle.
int mciSourceRect(UINT device, RECT* rect);
// Closes the device: the MCI result.
UINT mciCloseDevice(UINT device);
}
