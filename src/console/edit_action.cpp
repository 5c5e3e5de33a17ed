#include "console/edit_action.h"

#include <array>
#include <utility>

namespace veldran {
namespace {

using A = EditAction;

// Control codes 0 to 31: Ctrl+2 (0) is a bell key, and the control letters without an
// editing meaning are entered like printable characters.
constexpr std::array<EditAction, 32> kControlActions{
    A::bell,         A::type,       A::wordLeft,    A::interrupt,  // 0 Ctrl+2, A, B, C
    A::type,         A::eraseToEnd, A::wordRight,   A::bell,       // 4 D, E, F, G
    A::backspace,    A::tab,        A::toOverwrite, A::home,       // 8 H, I, J, K
    A::bell,         A::enter,      A::end,         A::type,       // 12 L, M, N, O
    A::type,         A::type,       A::toggleMode,  A::type,       // 16 P, Q, R, S
    A::toggleKeyRow, A::eraseLine,  A::type,        A::type,       // 20 T, U, V, W
    A::type,         A::type,       A::type,        A::eraseLine,  // 24 X, Y, Z, Esc
    A::right,        A::left,       A::bell,        A::bell,       // 28 Ctrl+\ ] ^ _
};

constexpr std::array<std::pair<KeyName, EditAction>, 25> kNamedActions{{
    {KeyName::left, A::left},
    {KeyName::right, A::right},
    {KeyName::up, A::bell},
    {KeyName::down, A::bell},
    {KeyName::home, A::home},
    {KeyName::end, A::end},
    {KeyName::insert, A::toggleMode},
    {KeyName::del, A::del},
    {KeyName::pageUp, A::bell},
    {KeyName::pageDown, A::bell},
    {KeyName::ctrlLeft, A::wordLeft},
    {KeyName::ctrlRight, A::wordRight},
    {KeyName::ctrlHome, A::bell},
    {KeyName::ctrlEnd, A::eraseToEnd},
    {KeyName::ctrlPageUp, A::bell},
    {KeyName::ctrlPageDown, A::bell},
    {KeyName::shiftTab, A::bell},
    {KeyName::ctrlPrtSc, A::bell},
    {KeyName::ctrlBreak, A::interrupt},
    {KeyName::function, A::none},
    {KeyName::modifiedFunction, A::bell},
    {KeyName::altKey, A::bell},
    {KeyName::unmappable, A::bell},
    {KeyName::other, A::none},
    {KeyName::endOfInput, A::endOfInput},
}};

constexpr std::array<EditAction, 11> kOverwriteActions{
    A::enter, A::interrupt, A::toOverwrite, A::left,       A::right,     A::home,
    A::end,   A::wordLeft,  A::wordRight,   A::eraseToEnd, A::eraseLine,
};

}  // namespace

EditAction editAction(Key key) {
    if (key.isCharacter())
        return key.code < kControlActions.size() ? kControlActions[key.code] : A::type;
    for (const auto& [name, action] : kNamedActions) {
        if (name == key.name) return action;
    }
    return A::none;
}

bool switchesToOverwrite(EditAction action) {
    for (EditAction a : kOverwriteActions) {
        if (a == action) return true;
    }
    return false;
}

}  // namespace veldran
