#pragma once
// The assistant's window: a small rounded, borderless, always-on-top window
// in the tooltip colour. A title bar to drag it by; below it three pages:
// the questions, five to a page, an answer that fits in a label, and an
// answer long enough to need a scrolling text box; at the bottom "Back" and
// "Close".

#include "AsstWex.h"

#include <QWidget>
#include <array>
#include <functional>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QStackedWidget;

namespace pennaro {

class TTovanButton;

class TAssistantWexForm : public QWidget {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 228;
    static constexpr int kClientHeight = 372;
    static constexpr int kTopicsPerPage = 5;
    // "See also: Frequently Asked Questions".
    static constexpr int kFaqHelpContext = 911;

    explicit TAssistantWexForm(QWidget* owner = nullptr);

    // Takes the topics, shows the first page of questions and switches to
    // the "Main" page.
    void LoadTopics(const std::vector<AssistantTopic>& topics);
    // Captions the topic buttons with the questions of topic page page
    // (1-based) and shows "Previous" and "More" where there is a page to go
    // to.
    void InitPageOfTopics(int page);

    int TopicCount() const { return int(topics_.size()); }
    int PageCount() const { return pageCount_; }
    int CurrentTopicPage() const { return currentPage_; }
    // 0-based index of the question on the first topic button.
    int FirstTopicIndex() const { return firstTopic_; }
    int TopicsOnPage() const { return topicsOnPage_; }

    // "Main", "LabelPage" or "MemoPage".
    QString CurrentPageName() const;

    TTovanButton* TopicButton(int i) const { return topicButtons_.at(std::size_t(i)); }
    TTovanButton* PreviousButton() const { return prevButton_; }
    TTovanButton* MoreButton() const { return nextButton_; }
    TTovanButton* BackButton() const { return backButton_; }
    TTovanButton* CloseButton() const { return closeButton_; }
    // The "See also" button of the page shown.
    TTovanButton* SeeAlsoButton() const;
    QWidget* TitleBar() const { return titleBar_; }
    QLabel* LabelPageCaption() const { return labelPageCaption_; }
    QLabel* LabelPageLabel() const { return labelPageLabel_; }
    QLabel* MemoPageCaption() const { return memoPageCaption_; }
    QPlainTextEdit* MemoPageMemo() const { return memoPageMemo_; }

    // Opens a help topic. Unset: nothing.
    std::function<void(int)> ShowHelpTopic;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void FormCreate();
    QWidget* CreateMainPage();
    QWidget* CreateAnswerPage(const char* name, QLabel*& caption, QWidget* answer);
    TTovanButton* CreateSeeAlsoButton(QWidget* page);
    void GBNextClick();
    void GBPrevClick();
    void GButtonclick(int button);
    void Notebook1PageChanged();
    void BackButtonClick();
    void CloseButtonClick();
    void SeeAlsoClick();

    std::vector<AssistantTopic> topics_;
    int pageCount_ = 0;
    int currentPage_ = 1;
    int firstTopic_ = 0;
    int topicsOnPage_ = 0;
    // The topic whose question each topic button shows.
    std::array<int, kTopicsPerPage> buttonTopic_{};

    QWidget* titleBar_ = nullptr;
    QStackedWidget* notebook_ = nullptr;
    QWidget* mainPage_ = nullptr;
    QWidget* labelPage_ = nullptr;
    QWidget* memoPage_ = nullptr;
    std::array<TTovanButton*, kTopicsPerPage> topicButtons_{};
    TTovanButton* prevButton_ = nullptr;
    TTovanButton* nextButton_ = nullptr;
    std::array<TTovanButton*, 3> seeAlsoButtons_{};
    QLabel* labelPageCaption_ = nullptr;
    QLabel* labelPageLabel_ = nullptr;
    QLabel* memoPageCaption_ = nullptr;
    QPlainTextEdit* memoPageMemo_ = nullptr;
    TTovanButton* backButton_ = nullptr;
    TTovanButton* closeButton_ = nullptr;
};

} // namespace pennaro
