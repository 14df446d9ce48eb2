#pragma once

namespace dv::game {

/// A face that a thing asks a character to make.
enum class ExpressionType {
    Null = 0,
    Positive = 1,
    Negative = 2,
    Eat = 3,
    Drink = 4,
    Open = 5,
    Sneeze = 6,
    Surprise = 7,
    NeutralBackground = 8,
    TalkBackground = 9,
    SickBackground = 10,
    ShowTeeth = 11,
    BreathingBackground = 12,
    TakeSelfiesBackground = 13,
    BrowsingBackground = 14,
    CharacterEditorTesting = 15,
};

} // namespace dv::game
