/*
 * Turns a 16-bit message code into its Italian text by a linear search of a constant table, with a
 * second search when an error code has no entry.
 */
#include "console/message_table.h"

#include "fault/fatal_error.h"

#include <array>
#include <utility>

namespace veldran {
namespace {

constexpr std::uint16_t kUndisplayableError = kErrorGroup | 255;

constexpr std::array<std::pair<std::uint16_t, std::string_view>, 11> kMessages{{
    {kErrorGroup | errorIllegalCall, "Chiamata di funzione non lecita"},
    {kErrorGroup | errorOverflow, "Overflow"},
    {kErrorGroup | errorTypeMismatch, "Mancata corrispondenza dei tipi"},
    {kErrorGroup | errorInputPastEnd, "Input oltre la fine del file"},
    {kUndisplayableError, "Errore non visualizzabile"},
    {kMessageRestart, "Ricominciare da capo"},
    {kMessagePressKey, "Premere un tasto per tornare al sistema"},
    {kMessageIn, " nel "},
    {kMessageModule, "modulo "},
    {kMessageAddress, " all'indirizzo "},
    {kMessageInterrupted, "*Interruzione*"},
}};

std::string_view lookUp(std::uint16_t code) {
    for (const auto& [c, text] : kMessages) {
        if (c == code) return text;
    }
    // The empty view means "no entry" to messageText, so a table text must not be empty.
    return {};
}

}  // namespace

std::string_view messageText(std::uint16_t code) {
    const std::string_view text = lookUp(code);
    // Error 7 (0x1007) has no entry and gets the text of 0x10FF; an unlisted system code such as
    // 0x8001 stays empty.
    if (text.empty() && (code & 0xFF00) == kErrorGroup) return lookUp(kUndisplayableError);
    return text;
}

}  // namespace veldran
