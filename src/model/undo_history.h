#pragma once

#include "model/track_set.h"

#include <QString>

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
};
