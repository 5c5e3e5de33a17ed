#include "terminal/transcript_display.h"

#include "terminal/fd_io.h"

namespace veldran {

TranscriptDisplay::TranscriptDisplay(int fd)
    : TranscriptDisplay([fd](std::string_view bytes) { writeAll(fd, bytes); }) {}

TranscriptDisplay::TranscriptDisplay(Sink sink)
    : sink_(std::move(sink)), glyphs_(makeGlyphTable(true, "UTF-8")) {}

void TranscriptDisplay::present(TextScreen& screen, CursorShape) {
    screen.markRendered();
}

void TranscriptDisplay::restore(TextScreen& screen) {
    if (restored_) return;
    restored_ = true;
    const std::string line = lineOf(screen.row(screen.getCursor().row));
    if (!line.empty()) writeLine(line);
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
    sink_(bytes + line + '\n');
}

}  // namespace veldran
