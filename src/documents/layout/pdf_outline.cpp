/*
 * Reads a finished PDF with qpdf, rewrites its outline and its page media boxes, and writes it
 * back compressed, either into memory (finish) or through an atomic file write (finishFile); read
 * turns an outline back into a flat list. touchUp does the shared work: it checks every entry's
 * page, resizes each media box keeping its upper edge, and builds the outline as a tree of Nodes
 * whose parents are found by level. linkChildren then wires that tree into the PDF's linking keys.
 * Entry tops count down from the page's top while PDF destinations count up from the bottom, so
 * both directions convert through the media box's upper edge. Every qpdf exception becomes a
 * failure message.
 */
#include "documents/layout/pdf_outline.h"

#include "core/utilities/atomic_file.h"

#include <QFile>

// Only the shared_ptr interfaces of qpdf are used.
#define POINTERHOLDER_TRANSITION 4

#include <qpdf/Buffer.hh>
#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFOutlineDocumentHelper.hh>
#include <qpdf/QPDFOutlineObjectHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>
#include <memory>
#include <stdexcept>
#include <vector>

namespace PdfOutline {

namespace {

// One outline item while the tree is built: children are raw pointers owned by the `nodes` vector
// in touchUp, and level 0 marks the root, below every entry since entry levels are raised to at
// least 1.
struct Node {
    QPDFObjectHandle item;
    std::vector<Node *> children;
    int level = 0;
};

// Warnings are suppressed so that a file qpdf can still read is processed without it reporting
// them.
void openPdf(QPDF &pdf, const QByteArray &bytes)
{
    pdf.setSuppressWarnings(true);
    pdf.processMemoryFile("document.pdf", bytes.constData(), size_t(bytes.size()));
}

// The descendants of a node, all shown open.
int linkChildren(Node &node)
{
    // Returns how many items lie under `node` at every depth: a child that has two children of its
    // own adds 1 + 2 = 3. A positive /Count is what makes a viewer show the item open.
    int count = 0;
    for (size_t i = 0; i < node.children.size(); ++i) {
        QPDFObjectHandle child = node.children[i]->item;
        // Each child gets its /Parent, and gets /Prev and /Next only where such a sibling exists,
        // so the first child has no /Prev and the last no /Next.
        child.replaceKey("/Parent", node.item);
        if (i > 0)
            child.replaceKey("/Prev", node.children[i - 1]->item);
        if (i + 1 < node.children.size())
            child.replaceKey("/Next", node.children[i + 1]->item);
        count += 1 + linkChildren(*node.children[i]);
    }
    // A leaf gets no /First, /Last or /Count keys.
    if (!node.children.empty()) {
        node.item.replaceKey("/First", node.children.front()->item);
        node.item.replaceKey("/Last", node.children.back()->item);
        node.item.replaceKey("/Count", QPDFObjectHandle::newInteger(count));
    }
    return count;
}

// Gives the conversions between distance from the top and PDF height an upper edge to measure
// from, falling back to a fixed rectangle when the page's media box is not in rectangle form.
QPDFObjectHandle::Rectangle boxOf(QPDFPageObjectHelper &page)
{
    QPDFObjectHandle box = page.getMediaBox();
    if (box.isRectangle())
        return box.getArrayAsRectangle();
    return QPDFObjectHandle::Rectangle(0, 0, 612, 792);
}

// Appends each item and then, before its next sibling, all its descendants, so the flat list is in
// reading order with the top level at `level`.
void readLevel(std::vector<QPDFOutlineObjectHelper> items, int level, const std::vector<QPDFPageObjectHelper> &pages,
               QList<Entry> &out)
{
    for (QPDFOutlineObjectHelper &item : items) {
        Entry e;
        e.title = QString::fromStdString(item.getTitle());
        e.level = level;
        e.pageIndex = -1;
        QPDFObjectHandle page = item.getDestPage();
        // Pages are matched by object and generation number; an item whose page is not found keeps
        // pageIndex -1.
        for (size_t p = 0; p < pages.size(); ++p) {
            if (pages[p].getObjectHandle().getObjGen() == page.getObjGen())
                e.pageIndex = int(p);
        }
        QPDFObjectHandle dest = item.getDest();
        // Only an array destination with a numeric fourth item (the /XYZ top) gives `top`, turned
        // back into a distance below the upper edge: with a box top of 842 and a destination top
        // of 742, top is 100.
        if (e.pageIndex >= 0 && dest.isArray() && dest.getArrayNItems() >= 4 && dest.getArrayItem(3).isNumber()) {
            QPDFPageObjectHelper helper = pages[size_t(e.pageIndex)];
            e.top = boxOf(helper).ury - dest.getArrayItem(3).getNumericValue();
        }
        out.append(e);
        readLevel(item.getKids(), level + 1, pages, out);
    }
}

} // namespace

namespace {

// The outline and the media box put into `pdf`; an empty text when done.
QString touchUp(QPDF &pdf, const QList<Entry> &entries, QSizeF mediaBox)
{
    std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
    // Every entry is checked before anything is changed, and the message names the first bad one.
    for (const Entry &e : entries) {
        if (e.pageIndex < 0 || size_t(e.pageIndex) >= pages.size())
            return QStringLiteral("The outline entry \"%1\" points at a page the document does not have.").arg(e.title);
    }

    if (!mediaBox.isEmpty()) {
        for (QPDFPageObjectHelper &page : pages) {
            const QPDFObjectHandle::Rectangle old = boxOf(page);
            // The upper edge stays at old.ury and only the lower and right edges move: an old box
            // 0 0 227 400 with a size of 226.77 by 400 becomes 0 0 226.77 400.
            const QPDFObjectHandle::Rectangle exact(old.llx, old.ury - mediaBox.height(), old.llx + mediaBox.width(),
                                                    old.ury);
            page.getObjectHandle().replaceKey("/MediaBox", QPDFObjectHandle::newFromRectangle(exact));
            // A crop box left from the old size would still show that size in viewers, so it is
            // dropped.
            page.getObjectHandle().removeKey("/CropBox");
        }
    }

    QPDFObjectHandle root = pdf.getRoot();
    // With no entries any existing outline is removed and none is made; the page mode is left as
    // it was.
    if (entries.isEmpty()) {
        root.removeKey("/Outlines");
        return {};
    }
    Node top;
    top.item = pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Outlines >>"));
    std::vector<std::unique_ptr<Node>> nodes;
    // `path` runs from the root to the latest entry; a new entry pops every entry of its level or
    // deeper, so levels 1, 2, 2, 1 give one top item with two children, then a second top item. A
    // jump from 1 to 3 nests the 3 directly under the 1.
    std::vector<Node *> path{&top};
    for (const Entry &e : entries) {
        auto node = std::make_unique<Node>();
        node->level = std::max(1, e.level);
        QPDFPageObjectHelper page = pages[size_t(e.pageIndex)];
        const QPDFObjectHandle::Rectangle box = boxOf(page);
        QPDFObjectHandle dest = QPDFObjectHandle::newArray();
        dest.appendItem(page.getObjectHandle());
        dest.appendItem(QPDFObjectHandle::newName("/XYZ"));
        dest.appendItem(QPDFObjectHandle::newNull());
        // Null left and zoom keep the viewer's own position and zoom; the top is the upper edge
        // minus the entry's distance down, to two decimals: box top 842 and top 100 give 742.
        dest.appendItem(QPDFObjectHandle::newReal(box.ury - e.top, 2));
        dest.appendItem(QPDFObjectHandle::newNull());
        QPDFObjectHandle item = QPDFObjectHandle::newDictionary();
        item.replaceKey("/Title", QPDFObjectHandle::newUnicodeString(e.title.toStdString()));
        item.replaceKey("/Dest", dest);
        node->item = pdf.makeIndirectObject(item);
        // Under the nearest earlier entry of a smaller level.
        while (path.size() > 1 && path.back()->level >= node->level)
            path.pop_back();
        path.back()->children.push_back(node.get());
        path.push_back(node.get());
        // Keeps every Node alive until linkChildren has run, since `children` and `path` hold raw
        // pointers.
        nodes.push_back(std::move(node));
    }
    linkChildren(top);
    root.replaceKey("/Outlines", top.item);
    // /UseOutlines makes a viewer open with the bookmark panel shown.
    root.replaceKey("/PageMode", QPDFObjectHandle::newName("/UseOutlines"));
    return {};
}

void setUpWriter(QPDFWriter &writer)
{
    // Shared by both outputs, so the in-memory and the file result are written with the same
    // settings.
    writer.setCompressStreams(true);
}

QString finishFailure(const std::exception &e)
{
    return QStringLiteral("The PDF could not be finished: ") + QString::fromLocal8Bit(e.what());
}

// Hands what the writer makes to an atomic write, gathered into pieces of
// some size: the writer gives a few bytes at a time.
class ToContent : public Pipeline {
public:
    // The ContentWriter is held by reference and must outlive the pipeline; in finishFile both
    // live within the lambda. No next pipeline is given, so this is the end of the chain.
    explicit ToContent(const ContentWriter &write) : Pipeline("content", nullptr), m_write(write)
    {
        m_piece.reserve(pieceSize);
    }
    void write(unsigned char const *data, size_t len) override
    {
        m_piece.append(reinterpret_cast<const char *>(data), qsizetype(len));
        // A piece is sent once it reaches 65536 bytes; it can run over by part of the last write,
        // which is always appended whole.
        if (m_piece.size() >= pieceSize)
            finish();
    }
    void finish() override
    {
        // A failed write becomes an exception so that it leaves qpdf's write and reaches the catch
        // in finishFile; an empty piece is not sent.
        if (!m_piece.isEmpty() && !m_write(m_piece))
            throw std::runtime_error("the file could not be written");
        m_piece.clear();
    }

private:
    static constexpr qsizetype pieceSize = 1 << 16;
    const ContentWriter &m_write;
    QByteArray m_piece;
};

} // namespace

Result<QByteArray> finish(const QByteArray &bytes, const QList<Entry> &entries, QSizeF mediaBox)
{
    try {
        QPDF pdf;
        openPdf(pdf, bytes);
        if (const QString wrong = touchUp(pdf, entries, mediaBox); !wrong.isEmpty())
            return Result<QByteArray>::failure(wrong);
        QPDFWriter writer(pdf);
        writer.setOutputMemory();
        setUpWriter(writer);
        writer.write();
        // The buffer is taken only after write() has finished and is copied into the returned
        // bytes.
        std::shared_ptr<Buffer> out = writer.getBufferSharedPointer();
        return QByteArray(reinterpret_cast<const char *>(out->getBuffer()), qsizetype(out->getSize()));
    } catch (const std::exception &e) {
        return Result<QByteArray>::failure(finishFailure(e));
    }
}

Status finishFile(const QString &input, const QString &output, const QList<Entry> &entries, QSizeF mediaBox)
{
    // qpdf's exceptions are caught inside the write, which then removes its temporary file.
    return writeFileAtomically(output, [&](const ContentWriter &write) {
        try {
            QPDF pdf;
            pdf.setSuppressWarnings(true);
            pdf.processFile(QFile::encodeName(input).constData());
            if (const QString wrong = touchUp(pdf, entries, mediaBox); !wrong.isEmpty())
                return Status::failure(wrong);
            ToContent to(write);
            QPDFWriter writer(pdf);
            writer.setOutputPipeline(&to);
            setUpWriter(writer);
            writer.write();
            // Sends the last piece, which is shorter than 65536 bytes; a second call finds the
            // piece empty and sends nothing.
            to.finish();
            return Status();
        } catch (const std::exception &e) {
            return Status::failure(finishFailure(e));
        }
    });
}

Result<QList<Entry>> read(const QByteArray &bytes)
{
    try {
        QPDF pdf;
        openPdf(pdf, bytes);
        std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
        QPDFOutlineDocumentHelper outlines(pdf);
        QList<Entry> out;
        // Top-level items start at level 1; an empty outline gives an empty list.
        readLevel(outlines.getTopLevelOutlines(), 1, pages, out);
        return out;
    } catch (const std::exception &e) {
        return Result<QList<Entry>>::failure(QStringLiteral("The PDF could not be read: ")
                                             + QString::fromLocal8Bit(e.what()));
    }
}

} // namespace PdfOutline
