#pragma once
// The "Quick Tips" assistant: how-to questions and their answers, held by a
// non-visual object of the main window, which shows them in a small
// always-on-top window. The window is made on first use and kept until the
// assistant goes with its owner; closing it only hides it.

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>
#include <vector>

class QWidget;

namespace pennaro {

class TAssistantWexForm;

struct AssistantTopic {
    QString Question;
    // Paragraphs separated by a blank line.
    QString Answer;

    bool operator==(const AssistantTopic&) const = default;
};

// The nine topics of the main window, in the order the assistant lists them.
const std::vector<AssistantTopic>& MainScreenTopics();

// Where the window goes: half its width left of the owner's right edge, so
// that it straddles that edge, with its top level with the owner's client
// area. A window that would pass the screen's right or bottom edge is moved
// back onto the screen; one that would then start left of or above the
// screen is moved onto it too, so that its title bar stays in reach.
QPoint AssistantPosition(const QRect& ownerFrame, QPoint ownerClientOrigin, QSize window, const QRect& screen);

class TAssistantWex : public QObject {
    Q_OBJECT
public:
    // The owner is the main window; the assistant goes with it.
    explicit TAssistantWex(QWidget* owner = nullptr);
    ~TAssistantWex() override;

    // The title of the window.
    const QString& Caption() const { return caption_; }
    void SetCaption(const QString& v);
    // Kept for the main window's settings; nothing reads it.
    int Toggle() const { return toggle_; }
    void SetToggle(int v) { toggle_ = v; }

    // Questions with their answers; the next Show lists them.
    const std::vector<AssistantTopic>& Topics() const { return topics_; }
    void SetTopics(std::vector<AssistantTopic> topics) { topics_ = std::move(topics); }

    // Makes the window on first use, hands it the topics, goes back to the
    // first page of questions and shows the window beside the owner,
    // without making it modal.
    void Show();
    // The window, or null before the first Show.
    TAssistantWexForm* Window() const;

    // Opens a help topic (the window's "See also" asks for its FAQ topic).
    // Unset: nothing.
    std::function<void(int)> ShowHelpTopic;

private:
    void PlaceWindow();

    QString caption_;
    int toggle_ = 0;
    std::vector<AssistantTopic> topics_;
    // The window is a child of the owner (so that it stays above it); either
    // may be destroyed first.
    QPointer<TAssistantWexForm> window_;
};

} // namespace pennaro
