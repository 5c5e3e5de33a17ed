/*
 * Checks codes that have a text of their own, then error numbers that must fall back to the text
 * of error 255.
 */
#include "console/message_table.h"

#include <gtest/gtest.h>

namespace veldran {
namespace {

TEST(MessageTable, HoldsTheErrorAndSystemTexts) {
    // Errors are given as plain numbers, so a changed error constant fails here as well as a
    // reworded text.
    const std::pair<std::uint16_t, std::string_view> expected[] = {
        {errorMessageCode(5), "Chiamata di funzione non lecita"},
        {errorMessageCode(6), "Overflow"},
        {errorMessageCode(13), "Mancata corrispondenza dei tipi"},
        {errorMessageCode(62), "Input oltre la fine del file"},
        {errorMessageCode(255), "Errore non visualizzabile"},
        {kMessageRestart, "Ricominciare da capo"},
        {kMessagePressKey, "Premere un tasto per tornare al sistema"},
        {kMessageIn, " nel "},
        {kMessageModule, "modulo "},
        {kMessageAddress, " all'indirizzo "},
        {kMessageInterrupted, "*Interruzione*"},
    };
    for (const auto& [code, text] : expected)
        EXPECT_EQ(messageText(code), text) << code;
}

TEST(MessageTable, AnErrorWithoutATextOfItsOwnIsUndisplayable) {
    // Gaps in the table: below the first error, 5, between 6 and 13, and just under 62 and 255.
    for (int number : {1, 7, 61, 254}) {
        EXPECT_EQ(messageText(errorMessageCode(number)), "Errore non visualizzabile") << number;
    }
}

}  // namespace
}  // namespace veldran
