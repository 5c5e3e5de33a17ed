#pragma once

#include <string_view>

#include "console/line_reader.h"

namespace veldran {

// One question: its prompt exactly as stored and whether "? " follows it.
struct Question {
    std::string_view prompt;
    PromptStyle style = PromptStyle::withQuestionMark;
};

inline constexpr Question kPowerQuestion{" QUAL E' LA POTENZA DEL TRASMETTITORE (W) "};
inline constexpr Question kModeQuestion{
    " QUAL E' IL NUMERO CORRISPONDENTE AL TUO FATTORE DI RENDIMENTO  "};
// Its prompt carries its own question mark.
inline constexpr Question kGainQuestion{" QUAL E' IL GUADAGNO D'ANTENNA (dBi) ? ",
                                        PromptStyle::asStored};
inline constexpr Question kLineLossQuestion{"QUAL E' LA PERDITA DELLA LINEA  (dB) "};
inline constexpr Question kBalunLossQuestion{"QUAL E' LA PERDITA DEL BALUN    (dB) "};
inline constexpr Question kSwrMeterLossQuestion{"QUAL E' LA PERDITA DEL ROSMETRO (dB) "};
inline constexpr Question kWallLossQuestion{"ATTENUAZIONE DOVUTA AD UN MURO  (dB) "};
inline constexpr Question kContinueQuestion{"VUOI CONTINUARE (S/N) "};
inline constexpr Question kDistanceQuestion{
    "QUAL E' LA DISTANZA DAL CENTRO ANTENNA ALL'AREA INTERESSATA (metri) "};
inline constexpr Question kFrequencyQuestion{" QUAL E' LA FREQUENZA (MHz) "};
// No blank of its own before the question mark.
inline constexpr Question kGroundQuestion{" INCLUDI GLI EFFETTI DI TERRA (S/N)"};
inline constexpr Question kHalveQuestion{
    " DESIDERI RIFARE IL CALCOLO COL METODO ALTERNATIVO (S/N) "};
inline constexpr Question kAgainQuestion{"Ancora (S/N): "};

// What a yes/no answer says.
enum class Answer { yes, no, empty, other };

// Only the exact one-letter texts "S", "s", "N" and "n" are yes or no.
Answer classifyAnswer(std::string_view text);

}  // namespace veldran
