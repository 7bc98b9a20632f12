/*
 * Keeps earlier and undone states of the tracks on two stacks of serialised snapshots. record()
 * stores the state before an edit and drops what could be redone; undo() and redo() both run
 * step(), which swaps the newest entry of one stack for a snapshot of the present on the other.
 * Until setDepth() gives a capacity, push() drops each entry at once.
 */
#include "model/undo_history.h"

#include "core/commands.h"
#include "platform/trace.h"

namespace {

constexpr std::string_view settingsChunk = "MAIN";

} // namespace

SQUndoHistory::SQUndoHistory(SQCommandTarget& owner, SQTrackSet& videoSet, SQTrackSet& audioSet,
                             SQProjectSettings& settings)
    : owner(owner), videoSet(videoSet), audioSet(audioSet), settings(settings)
{
}

void SQUndoHistory::setDepth(int depth)
{
    undoStack.clear();
    redoStack.clear();
    // A negative depth counts as 0, which turns undo off.
    capacity = static_cast<std::size_t>(std::max(depth, 0));
}

SQUndoHistory::EntryId SQUndoHistory::record(const QString& label, Scope scope)
{
    redoStack.clear();
    push(undoStack, takeSnapshot(label, scope));
    return lastId;
}

void SQUndoHistory::discard(EntryId entry)
{
    std::erase_if(undoStack, [&](const Entry& held) { return held.id == entry; });
}

void SQUndoHistory::undo()
{
    step(undoStack, redoStack);
}

void SQUndoHistory::redo()
{
    step(redoStack, undoStack);
}

bool SQUndoHistory::undoAvailable() const
{
    return !undoStack.empty();
}

bool SQUndoHistory::redoAvailable() const
{
    return !redoStack.empty();
}

QString SQUndoHistory::undoLabel() const
{
    return undoStack.empty() ? QString() : undoStack.back().label;
}

QString SQUndoHistory::redoLabel() const
{
    return redoStack.empty() ? QString() : redoStack.back().label;
}

std::optional<SQProjectSettings> SQUndoHistory::undoSettings() const
{
    return settingsOf(undoStack);
}

std::optional<SQProjectSettings> SQUndoHistory::redoSettings() const
{
    return settingsOf(redoStack);
}

std::optional<SQProjectSettings> SQUndoHistory::settingsOf(const Stack& stack)
{
    if (stack.empty() || stack.back().scope != Scope::tracksAndSettings)
        return std::nullopt;
    SQStreamReader stream;
    stream.attach(stack.back().snapshot);
    SQProjectSettings stored{};
    if (!stream.findChunk(chunkTag(settingsChunk)))
        return std::nullopt;
    stream.read(writableBytesOf(stored));
    return stored;
}

SQUndoHistory::Entry SQUndoHistory::takeSnapshot(const QString& label, Scope scope)
{
    SQStreamWriter stream;
    if (scope == Scope::tracksAndSettings) {
        stream.beginChunk(chunkTag(settingsChunk));
        stream.write(bytesOf(settings));
        stream.endChunk();
    }
    writeTracks(stream, videoSet, audioSet);
    // step() takes ids here too, so an entry that was undone and redone comes back under another
    // one.
    return {++lastId, label, scope, stream.bytes()};
}

void SQUndoHistory::restore(const Entry& entry)
{
    SQStreamReader stream;
    stream.attach(entry.snapshot);
    const bool hasSettings = stream.findChunk(chunkTag(settingsChunk));
    if (hasSettings) {
        stream.read(writableBytesOf(settings));
        // Sent before the tracks are read, as readTracks() parses them by the settings of the
        // video set's last layout().
        owner.sendCommand(Command::settingsRestored);
    }
    if (!readTracks(stream, videoSet, audioSet))
        trace("The tracks of an undo entry cannot be read");
    if (hasSettings)
        owner.postCommand(Command::projectRestored);
}

void SQUndoHistory::push(Stack& stack, Entry entry) const
{
    stack.push_back(std::move(entry));
    // Entries come one at a time, so dropping the oldest once is enough.
    if (stack.size() > capacity)
        stack.pop_front();
}

void SQUndoHistory::step(Stack& from, Stack& to)
{
    if (from.empty())
        return;

    // Off the stack first: the owner may answer the restored settings with setDepth().
    const Entry entry = std::move(from.back());
    from.pop_back();
    // Must precede restore(), which overwrites the present. It takes the entry's scope, so that
    // the way back restores as much as this step changes, and its label, so that undoing a cut
    // offers to redo a cut.
    Entry present = takeSnapshot(entry.label, entry.scope);
    restore(entry);
    // Pushed last, so that a setDepth() during restore() does not clear it away and its new
    // capacity already applies.
    push(to, std::move(present));
}
