#pragma once

#include "model/track_set.h"

#include <QString>

#include <deque>

// Undo and redo by whole snapshots. Recording and restoring need an SQWorkerHold.
class SQUndoHistory {
public:
    using EntryId = std::uint64_t; // never 0, never used twice
    enum class Scope { tracks, tracksAndSettings };

    // Restoring settings sends the owner Command::settingsRestored and posts projectRestored.
    SQUndoHistory(SQCommandTarget& owner, SQTrackSet& videoSet, SQTrackSet& audioSet,
                  SQProjectSettings& settings);

    // Empties both stacks.
    void setDepth(int depth);

    // Call it before the edit.
    EntryId record(const QString& label, Scope scope = Scope::tracks);

    // For an edit that was abandoned; an entry that is gone changes nothing.
    void discard(EntryId entry);

    void undo();
    void redo();
    bool undoAvailable() const;
    bool redoAvailable() const;

    // Of the newest entries; empty without one.
    QString undoLabel() const;
    QString redoLabel() const;

    // The settings that undo or redo would bring back; none where they keep the settings.
    std::optional<SQProjectSettings> undoSettings() const;
    std::optional<SQProjectSettings> redoSettings() const;

private:
    struct Entry {
        EntryId id;
        QString label;
        Scope scope;
        Bytes snapshot;
    };
    using Stack = std::deque<Entry>; // oldest first

    Entry takeSnapshot(const QString& label, Scope scope);
    void restore(const Entry& entry);
    static std::optional<SQProjectSettings> settingsOf(const Stack& stack);
    void push(Stack& stack, Entry entry) const;
    void step(Stack& from, Stack& to);

    SQCommandTarget& owner;
    SQTrackSet& videoSet;
    SQTrackSet& audioSet;
    SQProjectSettings& settings;
    Stack undoStack;
    Stack redoStack;
    std::size_t capacity = 0;
    EntryId lastId = 0;
};
