/*
 * Turns the bytes of a MIDI file into tracks of events with absolute ticks and back, and builds a
 * longer copy of a piece for rendering a loop. Parse sums the delta times and expands running
 * status, so the other functions can look at each event alone; Write turns ticks back into deltas
 * and so needs events in tick order. Seconds and TickAt convert between ticks and time through a
 * tempo map gathered from all tracks. LoopTicks measures and checks the whole-bar length, and
 * ExtendForLoop takes such a length to append the opening again.
 */
#include "tools/sound/Smf.h"

#include <algorithm>
#include <cmath>

namespace {

std::uint32_t Be32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}
std::uint16_t Be16(const std::uint8_t* p) { return static_cast<std::uint16_t>((p[0] << 8) | p[1]); }

// Each byte carries seven bits, highest group first, and a set top bit means another byte follows:
// 0x83 0x60 gives 3 * 128 + 96 = 480. Fails at `end` or when a fourth byte still asks for more;
// `i` has moved by then.
bool ReadVarLen(const std::vector<std::uint8_t>& d, std::size_t& i, std::size_t end, std::uint32_t& out) {
  out = 0;
  for (int n = 0; n < 4; ++n) {
    if (i >= end) return false;
    const std::uint8_t b = d[i++];
    out = (out << 7) | (b & 0x7Fu);
    if ((b & 0x80u) == 0) return true;
  }
  return false;
}

// Groups come out lowest first, so they are buffered and pushed in reverse. Five bytes are enough
// for 32 bits.
void PutVarLen(std::vector<std::uint8_t>& out, std::uint32_t v) {
  std::uint8_t buf[5];
  int n = 0;
  buf[n++] = static_cast<std::uint8_t>(v & 0x7Fu);
  while ((v >>= 7) != 0) buf[n++] = static_cast<std::uint8_t>(0x80u | (v & 0x7Fu));
  while (n > 0) out.push_back(buf[--n]);
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>((v >> s) & 0xFFu));
}

struct Tempo {
  std::uint32_t tick;
  std::uint32_t usPerQuarter;
};

// Tempo changes may sit in any track, yet they apply to all of them. The three data bytes start at
// index 3, after FF, the type and a one-byte length. The stable sort keeps track order at equal
// ticks, where the last change wins.
std::vector<Tempo> TempoMap(const Smf& smf) {
  std::vector<Tempo> map;
  for (const auto& track : smf.tracks) {
    for (const auto& e : track.events) {
      if (e.IsMeta(0x51) && e.bytes.size() >= 6) {
        map.push_back({e.tick, (std::uint32_t{e.bytes[3]} << 16) | (std::uint32_t{e.bytes[4]} << 8) | e.bytes[5]});
      }
    }
  }
  std::stable_sort(map.begin(), map.end(), [](const Tempo& a, const Tempo& b) { return a.tick < b.tick; });
  return map;
}

}  // namespace

std::optional<Smf> Smf::Parse(const std::vector<std::uint8_t>& d, std::string& error) {
  // The size test comes first because the header fields below are read at fixed offsets up to byte
  // 13.
  if (d.size() < 14 || std::string(d.begin(), d.begin() + 4) != "MThd" || Be32(&d[4]) < 6) {
    error = "not a MIDI file";
    return std::nullopt;
  }
  Smf smf;
  smf.format = Be16(&d[8]);
  const int trackCount = Be16(&d[10]);
  const std::uint16_t division = Be16(&d[12]);
  if ((division & 0x8000u) != 0 || division == 0) {
    error = "time code divisions are not supported";
    return std::nullopt;
  }
  smf.division = division;
  // The stated header length is followed, so a header longer than six bytes is skipped whole.
  std::size_t i = 8 + Be32(&d[4]);
  for (int t = 0; t < trackCount; ++t) {
    if (i + 8 > d.size() || std::string(d.begin() + static_cast<long>(i), d.begin() + static_cast<long>(i) + 4) != "MTrk") {
      error = "track " + std::to_string(t) + " is missing";
      return std::nullopt;
    }
    const std::size_t end = i + 8 + Be32(&d[i + 4]);
    if (end > d.size()) {
      error = "track " + std::to_string(t) + " is cut short";
      return std::nullopt;
    }
    i += 8;
    SmfTrack track;
    std::uint32_t tick = 0;
    // The last channel status, reused when an event starts directly with a data byte; zero means
    // none has been seen in this track.
    std::uint8_t running = 0;
    while (i < end) {
      std::uint32_t delta = 0;
      if (!ReadVarLen(d, i, end, delta) || i >= end) {
        error = "bad event time in track " + std::to_string(t);
        return std::nullopt;
      }
      tick += delta;
      SmfEvent e;
      e.tick = tick;
      std::uint8_t status = d[i];
      if (status == 0xFF || status == 0xF0 || status == 0xF7) {
        ++i;
        e.bytes.push_back(status);
        if (status == 0xFF) {
          if (i >= end) break;
          e.bytes.push_back(d[i++]);
        }
        std::uint32_t len = 0;
        if (!ReadVarLen(d, i, end, len) || i + len > end) {
          error = "bad meta or system event in track " + std::to_string(t);
          return std::nullopt;
        }
        // The length is kept inside the event, so Write can copy the bytes out unchanged.
        PutVarLen(e.bytes, len);
        e.bytes.insert(e.bytes.end(), d.begin() + static_cast<long>(i), d.begin() + static_cast<long>(i + len));
        i += len;
      } else {
        if ((status & 0x80u) != 0) {
          running = status;
          ++i;
        } else if (running == 0) {
          error = "data byte without status in track " + std::to_string(t);
          return std::nullopt;
        }
        // Program change (0xC0) and channel pressure (0xD0) carry one data byte, the other channel
        // messages two.
        const std::uint8_t kind = running & 0xF0u;
        const std::size_t size = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
        if (i + size > end) {
          error = "event cut short in track " + std::to_string(t);
          return std::nullopt;
        }
        e.bytes.push_back(running);
        for (std::size_t k = 0; k < size; ++k) e.bytes.push_back(d[i++]);
      }
      track.events.push_back(std::move(e));
    }
    // EndTick reads the last event, so a track without an end marker gets one at its last tick.
    if (track.events.empty() || !track.events.back().IsEndOfTrack()) {
      track.events.push_back({tick, {0xFF, 0x2F, 0x00}});
    }
    smf.tracks.push_back(std::move(track));
    i = end;
  }
  return smf;
}

std::vector<std::uint8_t> Smf::Write() const {
  std::vector<std::uint8_t> out{'M', 'T', 'h', 'd', 0, 0, 0, 6};
  out.push_back(0);
  out.push_back(static_cast<std::uint8_t>(format));
  out.push_back(static_cast<std::uint8_t>(tracks.size() >> 8));
  out.push_back(static_cast<std::uint8_t>(tracks.size() & 0xFFu));
  out.push_back(static_cast<std::uint8_t>(division >> 8));
  out.push_back(static_cast<std::uint8_t>(division & 0xFF));
  for (const auto& track : tracks) {
    std::vector<std::uint8_t> body;
    std::uint32_t last = 0;
    for (const auto& e : track.events) {
      // The subtraction is unsigned: an event earlier than the one before it would wrap to a huge
      // delta.
      PutVarLen(body, e.tick - last);
      last = e.tick;
      body.insert(body.end(), e.bytes.begin(), e.bytes.end());
    }
    out.insert(out.end(), {'M', 'T', 'r', 'k'});
    Put32(out, static_cast<std::uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
  }
  return out;
}

std::uint32_t Smf::BarTicks() const {
  for (const auto& track : tracks) {
    for (const auto& e : track.events) {
      if (e.IsMeta(0x58) && e.bytes.size() >= 5) {
        const std::uint32_t numerator = e.bytes[3];
        const std::uint32_t denominatorPower = e.bytes[4];
        if (numerator > 0 && denominatorPower < 8) {
          // The denominator is stored as a power of two. For 6/8 at 480 ticks per quarter: 6 * 480
          // * 4 = 11520, shifted right by 3 is 1440.
          return numerator * static_cast<std::uint32_t>(division) * 4u >> denominatorPower;
        }
      }
    }
  }
  return static_cast<std::uint32_t>(division) * 4u;
}

// Adds up the stretches between tempo changes, each at the tempo in force before the change. At
// 480 ticks per quarter and the starting 500000 microseconds, tick 960 is 1.0 second.
double Smf::Seconds(std::uint32_t tick) const {
  double seconds = 0.0;
  std::uint32_t at = 0;
  std::uint32_t us = 500000;
  for (const auto& change : TempoMap(*this)) {
    if (change.tick >= tick) break;
    seconds += static_cast<double>(change.tick - at) * us / (1e6 * division);
    at = change.tick;
    us = change.usPerQuarter;
  }
  return seconds + static_cast<double>(tick - at) * us / (1e6 * division);
}

// Doubles `hi` until it reaches the time, then bisects; this relies on Seconds never falling as
// ticks grow. Zero or negative seconds give tick 0.
std::uint32_t Smf::TickAt(double seconds) const {
  std::uint32_t lo = 0;
  std::uint32_t hi = 1;
  while (Seconds(hi) < seconds) hi *= 2;
  while (lo < hi) {
    const std::uint32_t mid = lo + (hi - lo) / 2;
    if (Seconds(mid) < seconds) lo = mid + 1; else hi = mid;
  }
  return lo;
}

std::optional<std::uint32_t> LoopTicks(const Smf& smf, std::string& error) {
  const std::uint32_t bar = smf.BarTicks();
  std::uint32_t longest = 0;
  std::uint32_t lastNoteOff = 0;
  for (const auto& track : smf.tracks) {
    longest = std::max(longest, track.EndTick());
    for (const auto& e : track.events) {
      if (e.IsNoteOff()) lastNoteOff = std::max(lastNoteOff, e.tick);
    }
  }
  // Integer division drops the few ticks past the bar line: with a bar of 1920, an end at 7700
  // gives a loop of 7680.
  const std::uint32_t loop = longest / bar * bar;
  if (loop == 0) {
    error = "the piece is shorter than one bar";
    return std::nullopt;
  }
  if (lastNoteOff > loop) {
    error = "a note sounds past the last bar line (tick " + std::to_string(lastNoteOff) + " of " +
            std::to_string(loop) + ")";
    return std::nullopt;
  }
  for (std::size_t t = 0; t < smf.tracks.size(); ++t) {
    bool hasNotes = false;
    for (const auto& e : smf.tracks[t].events) hasNotes = hasNotes || e.IsNoteOn();
    // Tracks without notes, such as one holding just tempo events, may have any length.
    if (hasNotes && smf.tracks[t].EndTick() / bar * bar != loop) {
      error = "track " + std::to_string(t) + " is " + std::to_string(smf.tracks[t].EndTick() / bar) +
              " bars long, the piece " + std::to_string(loop / bar);
      return std::nullopt;
    }
  }
  return loop;
}

Smf ExtendForLoop(const Smf& smf, std::uint32_t loopTicks, std::uint32_t tailTicks) {
  Smf out = smf;
  const std::uint32_t end = loopTicks + tailTicks + smf.BarTicks();
  for (auto& track : out.tracks) {
    std::vector<SmfEvent> events;
    for (const auto& e : track.events) {
      // The last notes end on the loop's final bar line.
      if (!e.IsEndOfTrack() && (e.tick < loopTicks || (e.IsNoteOff() && e.tick == loopTicks))) events.push_back(e);
    }
    // Which notes of the first `tailTicks` are repeated: each note-on with its matching note-off.
    std::vector<SmfEvent> repeat;
    // Counts the copied notes still open, per channel and key.
    std::vector<int> open(16 * 128, 0);
    for (const auto& e : track.events) {
      if (e.IsEndOfTrack() || e.tick >= loopTicks) continue;
      const int key = (e.bytes.size() == 3) ? (e.bytes[0] & 0x0F) * 128 + (e.bytes[1] & 0x7F) : 0;
      if (e.IsNoteOn()) {
        if (e.tick >= tailTicks) continue;
        ++open[static_cast<std::size_t>(key)];
      } else if (e.IsNoteOff()) {
        // No copied note is open on this key, so this note-off belongs to a note that was left
        // out. With a tail of 960, a note from 900 to 1100 is copied whole, one starting at 1000
        // not at all.
        if (open[static_cast<std::size_t>(key)] == 0) continue;
        --open[static_cast<std::size_t>(key)];
      } else if (e.tick >= tailTicks) {
        continue;  // controllers and programs of the repeated stretch only
      }
      SmfEvent copy = e;
      copy.tick += loopTicks;
      repeat.push_back(std::move(copy));
    }
    events.insert(events.end(), repeat.begin(), repeat.end());
    // Stability matters at the loop point: note-offs of the first pass stay ahead of repeated
    // note-ons on the same tick, which they would otherwise cut off.
    std::stable_sort(events.begin(), events.end(), [](const SmfEvent& a, const SmfEvent& b) { return a.tick < b.tick; });
    events.push_back({end, {0xFF, 0x2F, 0x00}});
    track.events = std::move(events);
  }
  return out;
}
