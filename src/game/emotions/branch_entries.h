#pragma once

// The entries that only decide which others are evaluated.

#include "game/emotions/entry.h"

namespace dv::game {

/// A list as one entry; it is authored as "Entries".
class EntriesEntry final : public IEntry {
public:
    static void describe(TypeBuilder<EntriesEntry>& type);

    void CheckIfShouldRun(const EntryEvaluation& evaluation) const override { _entries.CheckIfShouldRun(evaluation); }
    EmotionAssets allEmotions() const override { return _entries.allEmotions(); }
    std::string labelText() const override { return format("{} entries", _entries.count()); }

private:
    Entries _entries;
};

/// A branch with a title for its readers.
class TitledEntry : public IEntry {
public:
    static void describe(TypeBuilder<TitledEntry>& type);

protected:
    std::string titlePrefix() const { return _title.empty() ? "" : _title + ": "; }

private:
    std::string _title;
};

/// Draws one list by weight, anew at every evaluation. It therefore belongs below a trigger.
class RandomEntries final : public TitledEntry {
public:
    struct RandomEntry {
        static void describe(TypeBuilder<RandomEntry>& type);

        Entries entries;
        float weight = 100;
    };

    static void describe(TypeBuilder<RandomEntries>& type);

    void CheckIfShouldRun(const EntryEvaluation& evaluation) const override;
    EmotionAssets allEmotions() const override;
    std::string labelText() const override;

private:
    std::vector<RandomEntry> _entriesToPickFrom;
};

class ConditionsEntry final : public TitledEntry, public TovoSpineConditions::Conditional {
public:
    static void describe(TypeBuilder<ConditionsEntry>& type);

    void CheckIfShouldRun(const EntryEvaluation& evaluation) const override;
    EmotionAssets allEmotions() const override;
    std::string labelText() const override { return titlePrefix() + conditionsLabel(); }

private:
    Entries _entries;
    Entries _entriesIfFalse;
};

/// What it chooses, in the update after its trigger, plays once and to its end.
class TriggerEntry final : public TitledEntry, public AnimationPlayedOnlyOnceData {
public:
    static void describe(TypeBuilder<TriggerEntry>& type);

    void CheckIfShouldRun(const EntryEvaluation& evaluation) const override;
    EmotionAssets allEmotions() const override { return _entries.allEmotions(); }
    std::string labelText() const override { return titlePrefix() + "Trigger: " + _trigger.name(); }
    Handle<TovoSpineBoolAsset> setBoolWhenActive() const override { return _setBoolWhenActive.GetOrElse({}).asset; }

private:
    TovoAnimationTrigger _trigger;
    Entries _entries;
    Option<TovoSpineBoolSerialized> _setBoolWhenActive;
};

/// Evaluates the entries of each of its emotions that the character has: the main, snapper and surface ones, and then
/// those of both hands, the left and the right.
class EmotionsSetBasedEntry final : public TitledEntry {
public:
    static void describe(TypeBuilder<EmotionsSetBasedEntry>& type);

    void CheckIfShouldRun(const EntryEvaluation& evaluation) const override;
    EmotionAssets allEmotions() const override { return {_emotions.begin(), _emotions.end()}; }
    std::string labelText() const override { return format("{}{} emotions", titlePrefix(), _emotions.Count()); }
    void ClearCache() { _emotions.ResetCache(); }

private:
    void check(const EntryEvaluation& evaluation, const AnyHandle& emotion, Option<EmotionRelatedData> data) const;

    SerializableHashSet<Handle<TovoSpineCharacterEmotion>> _emotions;
};

/// Evaluates the list for the present case of an enum variable.
class EnumBasedEntry final : public TitledEntry {
public:
    static void describe(TypeBuilder<EnumBasedEntry>& type);

    void CheckIfShouldRun(const EntryEvaluation& evaluation) const override;
    EmotionAssets allEmotions() const override;
    std::string labelText() const override;

private:
    TovoSpineEnumType _enumType;
    SerializableDictionary<Handle<TovoSpineEnumCaseAsset>, Entries> _enums;
};

} // namespace dv::game
