/*
 * Holds the assistant's question-and-answer topics and places and shows its window.
 * MainScreenTopics builds the main window's list on its first call and returns that same vector
 * afterwards. TAssistantWex keeps its own topics and caption, and makes a TAssistantWexForm only
 * on the first Show. Each Show hands the current topics to that form, positions it with
 * AssistantPosition and raises it. The window's requests for a help topic are forwarded through
 * the assistant's own ShowHelpTopic at call time, so that callback may be set before or after the
 * window exists.
 */
#include "AsstWex.h"

#include "AsstWexForm.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace pennaro {

// A function-local static, so the list is built once, on the first call, and the returned
// reference stays valid for the rest of the program.
const std::vector<AssistantTopic>& MainScreenTopics()
{
    // The blanks after two of the questions are part of their text.
    static const std::vector<AssistantTopic> topics = {
        {QStringLiteral("How do I create a new business card?"),
         QStringLiteral("Choose New from the File menu. The design area is cleared and you start with an empty "
                        "card. If the card you were working on has unsaved changes, you are asked whether to "
                        "save them first.\n\n"
                        "To keep your new card, choose Save As from the File menu and give the design a file "
                        "name. From then on, Save in the File menu stores your changes under that name.")},
        {QStringLiteral("How do I add items to the business card?"),
         QStringLiteral("Choose a drawing tool on the toolbar at the top of the window, for example the text, "
                        "rectangle, ellipse or line tool.\n\n"
                        "Move the pointer onto the design area, press the left mouse button where the item "
                        "should start, drag to where it should end and release the button.\n\n"
                        "The new object is created in that place, and the pointer tool is selected again so "
                        "that you can work with the new object at once.")},
        {QStringLiteral("How do I select an object on the business card?"),
         QStringLiteral("Click the object with the left mouse button. Eight small handles appear around it to "
                        "show that it is selected.\n\n"
                        "To select several objects, hold down Shift while you click them, or drag a rectangle "
                        "across them, starting on an empty part of the card: every object the rectangle "
                        "touches is selected.")},
        {QStringLiteral("How do I change an object's properties?"),
         QStringLiteral("Click the object with the RIGHT mouse button. Its properties menu opens.\n\n"
                        "Choose the property you want to change from the menu. The entries depend on the kind "
                        "of object: a rectangle offers its line thickness and colours, a text its font and "
                        "alignment.")},
        {QStringLiteral("How do I change the font for an object?"),
         QStringLiteral("Click the text object with the RIGHT mouse button and choose FONT from the menu.\n\n"
                        "The font dialog opens. Choose the font, style and size, then click OK to give them "
                        "to the object.\n\n"
                        "The default font in the Edit menu is used for new objects only.")},
        {QStringLiteral("How do I change the color of an object?"),
         QStringLiteral("Click the object with the RIGHT mouse button and choose its colour entry from the "
                        "menu, such as Color, Line Color or Background Color.\n\n"
                        "The colour dialog opens. Pick a colour and click OK.\n\n"
                        "Some objects keep their colours in their Properties dialog instead: choose Properties "
                        "from the menu and set the colours there.")},
        {QStringLiteral("How do I move an object?                    "),
         QStringLiteral("Click the object to select it.\n\n"
                        "Then press the left mouse button on it, drag it to its new place and release the "
                        "button.\n\n"
                        "For fine adjustments, move the selected object one pixel at a time with the arrow "
                        "keys.")},
        {QStringLiteral("How do I resize an object?                  "),
         QStringLiteral("Click the object to select it. Eight handles appear around it.\n\n"
                        "Press the left mouse button on one of the handles, drag it until the object has the "
                        "size you want and release the button.\n\n"
                        "When a single object is selected, Shift with the arrow keys changes its size one "
                        "pixel at a time.")},
        {QStringLiteral("How do I zoom the view of the business card?"),
         QStringLiteral("Use the plus and minus button at the lower left of the window. The percentage display "
                        "beside it shows the current zoom.\n\n"
                        "The zoom runs from 100% to 150%.\n\n"
                        "Printing is most faithful at 100%, so look over your card at 100% before you "
                        "print.")},
    };
    return topics;
}

QPoint AssistantPosition(const QRect& ownerFrame, QPoint ownerClientOrigin, QSize window, const QRect& screen)
{
    // Worked example: an owner frame at left 100 that is 900 wide, with a 228-wide window, gives
    // left = 100 + 900 - 114 = 886. On a 1024-wide screen, 886 + 228 = 1114 passes the right edge,
    // so the next step pulls left back to 796.
    int left = ownerFrame.left() + ownerFrame.width() - window.width() / 2;
    int top = ownerClientOrigin.y();
    const int screenRight = screen.left() + screen.width();
    const int screenBottom = screen.top() + screen.height();
    if (left + window.width() > screenRight)
        left = screenRight - window.width();
    if (top + window.height() > screenBottom)
        top = screenBottom - window.height();
    // These maxima run after the right and bottom pulls, so they win when the window is larger
    // than the screen. For example, a 228-wide window on a 200-wide screen at x 0 first gets -28,
    // then 0.
    left = std::max(left, screen.left());
    top = std::max(top, screen.top());
    return QPoint(left, top);
}

// The owner becomes the QObject parent, so the assistant is deleted together with the owner.
TAssistantWex::TAssistantWex(QWidget* owner) : QObject(owner), caption_(QStringLiteral("Quick Tips"))
{
}

TAssistantWex::~TAssistantWex()
{
    // window_ is a QPointer, so it reads null if the owner already destroyed the window as its
    // child; deleting null does nothing.
    delete window_.data();
}

// Retitles a window that already exists; a window not yet made takes caption_ when Show creates
// it.
void TAssistantWex::SetCaption(const QString& v)
{
    caption_ = v;
    if (window_ != nullptr)
        window_->setWindowTitle(caption_);
}

void TAssistantWex::Show()
{
    if (window_ == nullptr) {
        // The form's parent is the assistant's parent as a QWidget. With no owner, qobject_cast
        // gives null and the form becomes a top-level window.
        window_ = new TAssistantWexForm(qobject_cast<QWidget*>(parent()));
        window_->setWindowTitle(caption_);
        // The lambda reads the assistant's ShowHelpTopic on each request, so assigning it after
        // the window is made still takes effect.
        window_->ShowHelpTopic = [this](int topic) {
            if (ShowHelpTopic)
                ShowHelpTopic(topic);
        };
    }
    // Loading again on every Show picks up topics set since the last Show and returns the form to
    // its first page of questions.
    window_->LoadTopics(topics_);
    PlaceWindow();
    window_->show();
    // raise also brings forward a window that was already visible but covered.
    window_->raise();
}

void TAssistantWex::PlaceWindow()
{
    // Without an owner, ownerFrame and clientOrigin stay at their defaults and the primary screen
    // is used.
    QWidget* owner = qobject_cast<QWidget*>(parent());
    QRect ownerFrame;
    QPoint clientOrigin;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (owner != nullptr) {
        // The owner's top-level window is measured, so an owner that is a child widget still
        // places the assistant against the main window.
        owner = owner->window();
        ownerFrame = owner->frameGeometry();
        clientOrigin = owner->mapToGlobal(QPoint(0, 0));
        screen = owner->screen();
    }
    // If no screen is available at all, a fixed 1024x768 area is assumed.
    const QRect area = screen != nullptr ? screen->geometry() : QRect(0, 0, 1024, 768);
    window_->move(AssistantPosition(ownerFrame, clientOrigin, window_->frameGeometry().size(), area));
}

TAssistantWexForm* TAssistantWex::Window() const
{
    return window_;
}

} // namespace pennaro
