/*
 * Shows one help archive in a window with contents, index and search tabs beside a page browser.
 * List and tree items carry their topic as item data, and choosing one leads to ShowTopic(), which
 * sets the browser's source; the browser then fetches the page from the archive in loadResource().
 * Links and the back and forward buttons bypass ShowTopic(), so the browser's sourceChanged signal
 * also updates current_ and the selection in the contents. ShowContents(), ShowIndex() and
 * ShowSearch() load the home page only while current_ is empty.
 */
#include "HelpWindow.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/NCMetrics.h"

namespace hh {

namespace {
// The tree and both lists use this one role, which lets OpenListItem() serve either list.
constexpr int kTopicRole = Qt::UserRole + 1;

// Takes the path alone, without an anchor, and drops leading slashes: "/copy.htm#top" becomes
// "copy.htm", the form in which members are looked up.
QString TopicOf(const QUrl& url) {
  QString p = url.path();
  while (p.startsWith(QLatin1Char('/'))) p.remove(0, 1);
  return p;
}
}  // namespace

// The archive is only pointed to, so it must stay in place for as long as the browser loads pages.
HelpBrowser::HelpBrowser(const helpfile::Archive* archive, QWidget* parent)
    : QTextBrowser(parent), archive_(archive) {
  // Links to other schemes, such as web pages, open in the desktop's own program and leave the
  // help page standing.
  setOpenExternalLinks(true);
}

QVariant HelpBrowser::loadResource(int type, const QUrl& name) {
  if (name.scheme().isEmpty() || name.scheme() == QLatin1String("file")) {
    const QString member = TopicOf(name);
    if (archive_->Has(member)) {
      const QByteArray bytes = archive_->File(member);
      // Images must stay raw bytes, since decoding them as UTF-8 would destroy them. Pages and
      // style sheets go out as text.
      if (type == QTextDocument::ImageResource) return bytes;
      return QString::fromUtf8(bytes);
    }
  }
  return QTextBrowser::loadResource(type, name);
}

HelpWindow::HelpWindow(const QString& path, helpfile::Archive archive)
    : QWidget(nullptr, Qt::Window), path_(path), archive_(std::move(archive)) {
  // Closing destroys the window, so a pointer kept elsewhere must be able to notice that.
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("HelpWindow"));
  // Reads the member, because the parameter has already been moved from.
  setWindowTitle(archive_.title.isEmpty() ? QStringLiteral("Help") : archive_.title);

  auto* bar = new QToolBar(this);
  bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  bar->setIconSize(QSize(20, 20));
  QStyle* st = style();
  QAction* back = bar->addAction(st->standardIcon(QStyle::SP_ArrowBack), tr("Back"));
  QAction* forward = bar->addAction(st->standardIcon(QStyle::SP_ArrowForward), tr("Forward"));
  QAction* home = bar->addAction(st->standardIcon(QStyle::SP_DirHomeIcon), tr("Home"));

  // The order in which the tabs are added matters: ShowContents(), ShowIndex() and ShowSearch()
  // select them by the positions 0, 1 and 2.
  tabs = new QTabWidget;
  // Contents
  contentsTree = new QTreeWidget;
  contentsTree->setHeaderHidden(true);
  contentsTree->setRootIsDecorated(true);
  tabs->addTab(contentsTree, tr("Contents"));
  // Index
  auto* indexPage = new QWidget;
  auto* il = new QVBoxLayout(indexPage);
  il->addWidget(new QLabel(tr("Type in the keyword to find:")));
  indexEdit = new QLineEdit;
  il->addWidget(indexEdit);
  indexList = new QListWidget;
  il->addWidget(indexList, 1);
  auto* indexShow = new QPushButton(tr("Display"));
  il->addWidget(indexShow, 0, Qt::AlignRight);
  tabs->addTab(indexPage, tr("Index"));
  // Search
  auto* searchPage = new QWidget;
  auto* sl = new QVBoxLayout(searchPage);
  sl->addWidget(new QLabel(tr("Type in the word(s) to search for:")));
  searchEdit = new QLineEdit;
  sl->addWidget(searchEdit);
  auto* listTopics = new QPushButton(tr("List Topics"));
  sl->addWidget(listTopics, 0, Qt::AlignRight);
  sl->addWidget(new QLabel(tr("Select topic to display:")));
  searchList = new QListWidget;
  sl->addWidget(searchList, 1);
  auto* searchShow = new QPushButton(tr("Display"));
  sl->addWidget(searchShow, 0, Qt::AlignRight);
  tabs->addTab(searchPage, tr("Search"));

  browser = new HelpBrowser(&archive_);
  auto* split = new QSplitter;
  split->addWidget(tabs);
  split->addWidget(browser);
  // Only the page pane stretches, so widening the window gives the room to the text and the tabs
  // keep their width.
  split->setStretchFactor(1, 1);
  split->setSizes({260, 620});

  auto* lay = new QVBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->setSpacing(0);
  lay->addWidget(bar);
  lay->addWidget(split, 1);

  FillContents();
  // Filled by hand once, because textChanged comes only when the operator edits the field.
  FillIndex(QString());

  connect(back, &QAction::triggered, browser, &QTextBrowser::backward);
  connect(forward, &QAction::triggered, browser, &QTextBrowser::forward);
  connect(home, &QAction::triggered, this, [this] { ShowTopic(archive_.HomeTopic()); });
  connect(browser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
  connect(browser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
  // The browser reports only changes from here on, so both buttons have to start out disabled.
  back->setEnabled(false);
  forward->setEnabled(false);
  // Reached for links, back and forward too. The path from the address is turned into the member's
  // stored spelling.
  connect(browser, &QTextBrowser::sourceChanged, this, [this](const QUrl& u) {
    current_ = archive_.NameOf(TopicOf(u));
    SelectInContents(current_);
  });
  connect(contentsTree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* it) {
    const QString t = it->data(0, kTopicRole).toString();
    if (!t.isEmpty()) ShowTopic(t);
  });
  connect(contentsTree, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* it) {
    const QString t = it->data(0, kTopicRole).toString();
    if (!t.isEmpty()) ShowTopic(t);
  });
  connect(indexEdit, &QLineEdit::textChanged, this, &HelpWindow::FillIndex);
  // FillIndex() has already moved the current row to the first match, so typing a few letters and
  // pressing Enter opens that entry.
  connect(indexEdit, &QLineEdit::returnPressed, this, [this] { OpenListItem(indexList); });
  connect(indexList, &QListWidget::itemActivated, this, [this] { OpenListItem(indexList); });
  connect(indexShow, &QPushButton::clicked, this, [this] { OpenListItem(indexList); });
  connect(listTopics, &QPushButton::clicked, this, &HelpWindow::RunSearch);
  connect(searchEdit, &QLineEdit::returnPressed, this, &HelpWindow::RunSearch);
  connect(searchList, &QListWidget::itemActivated, this, [this] { OpenListItem(searchList); });
  connect(searchShow, &QPushButton::clicked, this, [this] { OpenListItem(searchList); });

  // Its design size where the screen's free area holds it with the
  // desktop's frame, else as much as that area holds (a screen at twice
  // the scale leaves 960 x 540 of 1 920 x 1 080), centred in it.
  resize(900, 620);
  if (QScreen* s = QApplication::primaryScreen()) {
    const QRect a = s->availableGeometry();
    const QSize frame = ncm::FramePixels();
    // With a free area of 960 x 540 and a frame of 2 x 30, the window becomes 900 x 510 and its
    // outer size 902 x 540, placed 29 pixels from the left edge and at the top.
    resize(size().boundedTo(a.size() - frame));
    const QSize outer = size() + frame;
    // move() places the corner of the frame, hence the outer size. Should the window be larger
    // than the area, the lower bound of 0 keeps its top left corner inside.
    move(a.x() + std::max(0, (a.width() - outer.width()) / 2), a.y() + std::max(0, (a.height() - outer.height()) / 2));
  }
}

// parents[d] is the latest item at depth d. For depths 0, 1, 1 the third line cuts the list back
// to the first item and so becomes a sibling of the second. An entry that skips a level hangs
// under the nearest item above it.
void HelpWindow::FillContents() {
  contentsTree->clear();
  QList<QTreeWidgetItem*> parents;
  const QIcon book = style()->standardIcon(QStyle::SP_DirIcon);
  const QIcon page = style()->standardIcon(QStyle::SP_FileIcon);
  for (const helpfile::ContentsEntry& e : archive_.contents) {
    while (parents.size() > e.depth) parents.removeLast();
    auto* it = parents.isEmpty() ? new QTreeWidgetItem(contentsTree) : new QTreeWidgetItem(parents.last());
    it->setText(0, e.title);
    it->setData(0, kTopicRole, e.topic);
    it->setIcon(0, e.topic.isEmpty() ? book : page);
    while (parents.size() < e.depth + 1) parents << it;
    // The list has been cut to at most e.depth entries and then filled up to e.depth + 1, so this
    // index exists even after a skipped level.
    parents[e.depth] = it;
  }
  contentsTree->expandToDepth(0);
}

// The filter hides nothing; it only moves the current row. With "copy", "paste" and "print",
// typing "p" selects "paste". Without a match the first row is selected.
void HelpWindow::FillIndex(const QString& filter) {
  indexList->clear();
  // Sorts a copy, since the archive's own order decides which entry a keyword lookup finds first.
  // The stable sort leaves equal keywords in file order.
  QList<helpfile::IndexEntry> entries = archive_.index;
  std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
    return a.keyword.compare(b.keyword, Qt::CaseInsensitive) < 0;
  });
  QListWidgetItem* first = nullptr;
  for (const auto& e : entries) {
    auto* it = new QListWidgetItem(e.keyword, indexList);
    it->setData(kTopicRole, e.topic);
    if (!first && !filter.isEmpty() && e.keyword.startsWith(filter, Qt::CaseInsensitive)) first = it;
  }
  if (first) {
    indexList->setCurrentItem(first);
    indexList->scrollToItem(first, QAbstractItemView::PositionAtTop);
  } else if (indexList->count()) {
    indexList->setCurrentRow(0);
  }
}

void HelpWindow::OpenListItem(QListWidget* list) {
  // An empty list has no current item, and then nothing happens.
  if (QListWidgetItem* it = list->currentItem()) ShowTopic(it->data(kTopicRole).toString());
}

// A page counts only if it holds all the words, and its score is the sum of their occurrences. For
// "copy file", a page with 3 and 1 scores 4 and comes before one with 2 and 1, while a page with 9
// and 0 is left out. Words also match inside longer words.
QStringList HelpWindow::Search(const QString& query) const {
  const QStringList words = query.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
  if (words.isEmpty()) return {};
  QList<QPair<int, QString>> hits;
  for (const QString& name : archive_.names) {
    if (!name.endsWith(QStringLiteral(".htm"), Qt::CaseInsensitive)) continue;
    // Searching the plain text keeps tag names and attributes from counting as hits.
    const QString text = helpfile::PlainText(archive_.File(name));
    int score = 0;
    bool all = true;
    for (const QString& w : words) {
      const int n = static_cast<int>(text.count(w, Qt::CaseInsensitive));
      if (n == 0) all = false;
      score += n;
    }
    if (all) hits << qMakePair(score, name);
  }
  // Pages with equal scores stay in file order.
  std::stable_sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  QStringList out;
  for (const auto& h : hits) out << h.second;
  return out;
}

void HelpWindow::RunSearch() {
  searchList->clear();
  for (const QString& t : Search(searchEdit->text())) {
    // The row shows the page's title but carries the member name, which is what ShowTopic() needs.
    auto* it = new QListWidgetItem(archive_.TopicTitle(t), searchList);
    it->setData(kTopicRole, t);
  }
  if (searchList->count()) searchList->setCurrentRow(0);
}

void HelpWindow::ShowContents() {
  tabs->setCurrentIndex(0);
  // A window that already shows a page keeps it, so asking for the contents does not lose the
  // reader's place.
  if (current_.isEmpty()) ShowTopic(archive_.HomeTopic());
}

void HelpWindow::ShowIndex() {
  tabs->setCurrentIndex(1);
  indexEdit->setFocus();
  if (current_.isEmpty()) ShowTopic(archive_.HomeTopic());
}

void HelpWindow::ShowSearch(const QString& query, bool execute) {
  tabs->setCurrentIndex(2);
  // The text must be set before RunSearch(), which reads the query from the field.
  searchEdit->setText(query);
  searchEdit->setFocus();
  if (execute && !query.isEmpty()) RunSearch();
  if (current_.isEmpty()) ShowTopic(archive_.HomeTopic());
}

bool HelpWindow::ShowTopic(const QString& topic) {
  QString name = topic;
  QString anchor;
  // "copy.htm#step2" splits into the member "copy.htm" and the anchor "step2".
  if (const qsizetype hash = name.indexOf(QLatin1Char('#')); hash >= 0) {
    anchor = name.mid(hash + 1);
    name = name.left(hash);
  }
  const QString real = archive_.NameOf(name);
  // Fails before the browser is touched, so the current page stays and the caller can try another
  // topic or warn.
  if (real.isEmpty()) return false;
  QUrl url(real);
  if (!anchor.isEmpty()) url.setFragment(anchor);
  browser->setSource(url);
  // Set here too, so that CurrentTopic() holds the stored spelling on return without relying on
  // the browser's signal.
  current_ = real;
  SelectInContents(real);
  return true;
}

QString HelpWindow::CurrentTopic() const { return current_; }

void HelpWindow::keyPressEvent(QKeyEvent* e) {
  // Escape with a modifier is left to the base class.
  if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  QWidget::keyPressEvent(e);
}

// Picks the first entry for the topic when several name it, and leaves the selection alone when
// none does.
void HelpWindow::SelectInContents(const QString& topic) {
  QTreeWidgetItemIterator it(contentsTree);
  for (; *it; ++it)
    if ((*it)->data(0, kTopicRole).toString().compare(topic, Qt::CaseInsensitive) == 0) {
      // Setting the current item raises neither itemClicked nor itemActivated, so following a page
      // change here does not call ShowTopic() again.
      contentsTree->setCurrentItem(*it);
      return;
    }
}

}  // namespace hh
