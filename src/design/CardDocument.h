#pragma once
// The card as a document: the one owner of a design's state. Its elements
// live in the design surface's child list (the order there is the z-order,
// the file order and the print order); the document adds the file name, the
// background art and its companion file, the changed state, loading and
// saving, and the undo stack.
//
// Undo works from the elements' own stream bytes, which the design file
// format already gives: the document keeps each element's bytes as of the
// last step, and after every user command compares them with the elements'
// bytes now. What differs (and the z-order, when it changed) becomes one
// step, so no element kind needs undo code of its own and a step costs
// memory for what it touched only. The same record lets a failed command be
// taken back completely.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUndoStack>
#include <unordered_map>
#include <vector>

namespace pennaro {

class DesignSurface;
class TComponent;
class TControl;

class TCardDocument : public QObject {
    Q_OBJECT

public:
    // The elements are read into surface and belong to owner.
    TCardDocument(TComponent* owner, DesignSurface* surface);
    ~TCardDocument() override;

    TComponent* Owner() const { return owner_; }
    DesignSurface* Surface() const { return surface_; }

    // The design file, empty for a design never saved.
    const QString& FileName() const { return fileName_; }
    void SetFileName(const QString& name);
    // The background art named by the companion file; empty for none.
    const QString& BackgroundFileName() const { return background_; }
    // Changing the background art is a step of its own.
    void SetBackgroundFileName(const QString& name, const QString& what = QStringLiteral("Background Art"));

    // Whether the design differs from the file: some element reported a
    // change since the last step, or the undo stack is away from its clean
    // state.
    bool Changed() const { return pending_ || !undo_.isClean(); }
    // An element or the surface reported a change (the step comes later).
    void NoteChange();
    // Marks the design saved (clean) or changed without a step.
    void SetChanged(bool changed);

    // Opening is all or nothing: the whole file is read and checked before
    // anything changes; on failure this throws the reader's message and the
    // open design stays as it was.
    void Load(const QString& path);
    // Opens design bytes kept for changes that were never saved, all or
    // nothing as Load, under the given file name and background art. The
    // design is changed until it is saved: no undo step leads back to a
    // state that matches a file.
    void Restore(const QByteArray& data, const QString& fileName, const QString& background);
    // Adds the elements of design bytes (a design file's content).
    void LoadBytes(const QByteArray& data);
    // Whether loading keeps the names stored in the file (the command-line
    // tool rewrites files as they were) or names the elements afresh as
    // the window always has.
    void SetKeepStoredNames(bool keep) { keepStoredNames_ = keep; }
    // Writes the design file and its companion file; throws "Cannot create
    // file %s" with the reason, leaving the old files as they were.
    void Save(const QString& path);
    // The design file's bytes, at zoom 1.
    QByteArray DesignBytes() const;
    // Every element gone, no file name, no background, unchanged, no undo.
    void Clear();

    // One step for everything that changed since the last one; nothing when
    // nothing did. Steps with the same non-zero merge key and the same
    // elements merge (consecutive nudges of one selection).
    void Commit(const QString& what, int mergeKey = 0);
    // Takes back everything that changed since the last step (a command
    // that failed half-way).
    void Revert();
    // Takes the elements as they are as the new starting point, without a
    // step (after loading, zooming, or a change made by the program).
    void Rebase();

    QUndoStack& UndoStack() { return undo_; }
    // The memory the undo steps hold, roughly.
    std::size_t UndoBytes() const;
    static constexpr int kUndoLimit = 200;
    static constexpr int kMergeNudge = 1;

signals:
    // The changed state or the file name moved.
    void StateChanged();

public:
    // What the document remembers of one element.
    struct ElementState {
        QString name;
        QByteArray bytes;
    };
    // Puts the given elements back as they were: the listed elements are
    // replaced (or removed, for empty bytes), the z-order follows order and
    // the selection follows selected. Used by the undo steps.
    struct Change {
        QString name;
        QByteArray before, after; // empty: the element did not exist
        int beforeIndex = -1, afterIndex = -1; // in the z-order
    };
    void Apply(const std::vector<Change>& changes, bool toBefore, const QStringList& order,
               const QStringList& selected);

private:
    std::vector<ElementState> Snapshot() const;
    QStringList SelectedNames() const;
    TControl* FindElement(const QString& name) const;
    void SetPending(bool pending);

    TComponent* owner_;
    DesignSurface* surface_;
    QString fileName_;
    QString background_;
    bool pending_ = false;
    bool applying_ = false;
    bool keepStoredNames_ = false;
    QUndoStack undo_;
    // The elements as of the last step, in z-order, and the selection then.
    std::vector<ElementState> base_;
    QStringList baseSelection_;
};

} // namespace pennaro
