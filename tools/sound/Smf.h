#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A standard MIDI file held as absolute-time events, enough to repeat a piece for loop rendering.
struct SmfEvent {
  std::uint32_t tick = 0;
  std::vector<std::uint8_t> bytes;  // status byte first (running status expanded); meta: FF type len data

  bool IsNoteOn() const { return bytes.size() == 3 && (bytes[0] & 0xF0) == 0x90 && bytes[2] > 0; }
  bool IsNoteOff() const {
    return bytes.size() == 3 && ((bytes[0] & 0xF0) == 0x80 || ((bytes[0] & 0xF0) == 0x90 && bytes[2] == 0));
  }
  bool IsEndOfTrack() const { return bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0x2F; }
  bool IsMeta(std::uint8_t type) const { return bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == type; }
};

struct SmfTrack {
  std::vector<SmfEvent> events;  // in time order, the end-of-track event last
  std::uint32_t EndTick() const { return events.empty() ? 0 : events.back().tick; }
};

struct Smf {
  int format = 1;
  int division = 480;  // ticks per quarter note
  std::vector<SmfTrack> tracks;

  // None with `error` set when the bytes are not a MIDI file this tool understands.
  static std::optional<Smf> Parse(const std::vector<std::uint8_t>& data, std::string& error);
  std::vector<std::uint8_t> Write() const;

  // Ticks of one bar from the first time signature (4/4 when there is none).
  std::uint32_t BarTicks() const;
  // Seconds at `tick`, following every tempo change (120 bpm until the first).
  double Seconds(std::uint32_t tick) const;
  // The first tick at or after `seconds`.
  std::uint32_t TickAt(double seconds) const;
};

// The loop of a piece is its whole length in bars. Tracks end a few ticks after their last bar line, so the
// length is the longest end rounded down to a bar; a note still sounding past it, or a track of another
// whole-bar length, is an error (the voices of the score disagree).
std::optional<std::uint32_t> LoopTicks(const Smf& smf, std::string& error);

// The piece followed by the notes that start in its first `tailTicks` again, shifted by one loop, so the
// render holds what rings past the loop's end into its beginning.
Smf ExtendForLoop(const Smf& smf, std::uint32_t loopTicks, std::uint32_t tailTicks);
