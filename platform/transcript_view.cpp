#include "platform/transcript_view.h"

#include "platform/control_bytes.h"

namespace brambler {

TranscriptView::~TranscriptView() { out_.Flush(); }

void TranscriptView::Cleared() { out_.Append(kFormFeed); }

void TranscriptView::Shown(int, int, std::uint8_t glyph) { out_.AppendGlyph(glyph); }

void TranscriptView::ShownRun(int, int, std::string_view glyphs) { out_.AppendGlyphs(glyphs); }

// The copy made in place: a call to it costs the registers it saves.
[[gnu::flatten]] void TranscriptView::ShownPlainRun(int, int, std::string_view text) {
  out_.Append(text);
}

void TranscriptView::NextRow(bool) { out_.Append(kLineFeed); }

[[gnu::flatten]] void TranscriptView::ShownPlainRunThenNextRow(int, int, std::string_view text,
                                                               bool) {
  out_.AppendLine(text);
}

void TranscriptView::CursorMoved(int, int) {}

void TranscriptView::Beeped() { out_.Append(kBell); }

// A closed pipe is not the run's failure: the output is dropped quietly.
void TranscriptView::Flush() { out_.Flush(); }

}  // namespace brambler
