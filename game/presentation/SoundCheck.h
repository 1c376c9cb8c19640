#pragma once

class ContentReport;

// Content checks of the sounds, run by `morvantis --check-content`: every effect slot but the two silent
// ones and every music slot has a clip in some asset folder; every .ogg and .wav under Sounds/ decodes
// cleanly, is named after a slot and has a length its family allows (music loops of 10 s or more,
// effects up to 10 s, the interface clicks under half a second); and every sound a layout or an animation
// names exists.
class SoundCheck {
 public:
  static void Check(ContentReport& report);
};
