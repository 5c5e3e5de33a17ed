#include "terminal/transcript_display.h"

#include <cerrno>

#include "fault/stream_failure.h"

namespace veldran {

TranscriptDisplay::TranscriptDisplay(int fd)
    : held_(std::make_unique<HeldOutput>(fd)), glyphs_(makeGlyphTable(true, "UTF-8")) {}

TranscriptDisplay::TranscriptDisplay(Sink sink)
    : sink_(std::move(sink)), glyphs_(makeGlyphTable(true, "UTF-8")) {}

void TranscriptDisplay::present(TextScreen& screen, CursorShape) {
    flush();
    screen.markRendered();
}

void TranscriptDisplay::restore(TextScreen& screen) {
    if (restored_) return;
    restored_ = true;
    const std::string line = lineOf(screen.row(screen.getCursor().row));
    if (!line.empty()) writeLine(line);
    flush();
}

void TranscriptDisplay::rowLeft(const ScreenRow& row) {
    writeLine(lineOf(row));
}

void TranscriptDisplay::beforeClear(const ScreenRow& cursorRow) {
    const std::string line = lineOf(cursorRow);
    if (!line.empty()) writeLine(line);
    // The form feed waits for the next row, so the transcript never ends with one.
    if (pageHasRows_) pageBreakDue_ = true;
    pageHasRows_ = false;
}

std::string TranscriptDisplay::lineOf(const ScreenRow& row) const {
    std::string line;
    for (const ScreenCell& cell : row)
        line += glyphs_[cell.ch];
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
}

void TranscriptDisplay::writeLine(const std::string& line) {
    std::string bytes;
    if (pageBreakDue_) bytes = "\f\n";
    pageBreakDue_ = false;
    pageHasRows_ = true;
    bytes += line + '\n';
    if (failed_) return;
    if (sink_) {
        sink_(bytes);
    } else if (!held_->append(bytes)) {
        flush();
        held_->append(bytes);  // a line is far smaller than a block
    }
}

void TranscriptDisplay::flush() {
    if (failed_ || held_ == nullptr || held_->flush()) return;
    failed_ = true;
    throw StreamFailure{StreamFailure::Direction::write, errno};
}

}  // namespace veldran
