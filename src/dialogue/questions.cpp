#include "dialogue/questions.h"

#include <array>

namespace veldran {
namespace {

struct Letter {
    std::string_view text;
    Answer answer;
};

constexpr std::array<Letter, 4> kLetters{{
    {"S", Answer::yes},
    {"s", Answer::yes},
    {"N", Answer::no},
    {"n", Answer::no},
}};

}  // namespace

Answer classifyAnswer(std::string_view text) {
    if (text.empty()) return Answer::empty;
    for (const Letter& letter : kLetters) {
        if (text == letter.text) return letter.answer;
    }
    return Answer::other;
}

}  // namespace veldran
