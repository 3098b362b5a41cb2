// Timings of the banded reports against a plain QPainter loop drawing the
// same things at the same places into a QPdfWriter, in the same run.
//   bench_informe paginas [OUT_FOLDER]
// Both PDF files are kept in OUT_FOLDER when given, to be looked at.
#include "platform/report/PdfEngine.h"
#include "platform/report/Report.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <cstdio>

using namespace report;

namespace {

constexpr int Pages = 1000;
constexpr int RowsPerPage = 15;
constexpr double Margin = 48, HeaderHeight = 84, RowHeight = 20; // report pixels

void print(const char *what, qint64 ns)
{
    std::printf("%-44s %9.1f ms  %8.3f ms/page\n", what, double(ns) / 1e6, double(ns) / 1e6 / Pages);
}

// 254 x 127 mm, a framed page header and 15 framed rows on every page.
qint64 timeReport(const QString &path)
{
    QElapsedTimer timer;
    timer.start();
    Report report;
    report.setPaperSize(PaperSize::Custom);
    report.setPageWidth(254);
    report.setPageHeight(127);
    report.setUnits(Units::Pixels);
    for (auto set : {&Report::setTopMargin, &Report::setLeftMargin, &Report::setBottomMargin, &Report::setRightMargin})
        (report.*set)(Margin);
    Band &header = report.band(BandKind::PageHeader);
    header.setHeight(HeaderHeight);
    header.setLines(BandLines::frame());
    Band &detail = report.band(BandKind::Detail);
    detail.setHeight(RowHeight);
    detail.setLines(BandLines::frame());
    int row = 0;
    detail.needData = [&](bool &more) { more = row++ < Pages * RowsPerPage; };
    PdfEngine engine;
    engine.setFileName(path);
    if (!exportReport(report, engine))
        std::fprintf(stderr, "report not written\n");
    return timer.nsecsElapsed();
}

void frame(QPainter &painter, const QRectF &rect)
{
    painter.drawLine(rect.topLeft(), rect.topRight());
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    painter.drawLine(rect.topLeft(), rect.bottomLeft());
    painter.drawLine(rect.topRight(), rect.bottomRight());
}

qint64 timePlainLoop(const QString &path)
{
    QElapsedTimer timer;
    timer.start();
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QSizeF(254, 127), QPageSize::Millimeter));
    writer.setPageMargins(QMarginsF());
    QPainter painter(&writer);
    painter.scale(writer.logicalDpiX() / 96.0, writer.logicalDpiY() / 96.0);
    painter.setPen(QPen(Qt::black, 1));
    const double width = 960 - 2 * Margin;
    for (int page = 0; page < Pages; ++page) {
        if (page > 0)
            writer.newPage();
        frame(painter, QRectF(Margin, Margin, width, HeaderHeight));
        for (int row = 0; row < RowsPerPage; ++row)
            frame(painter, QRectF(Margin, Margin + HeaderHeight + row * RowHeight, width, RowHeight));
    }
    painter.end();
    return timer.nsecsElapsed();
}

int paginas(const QString &folder)
{
    const qint64 plain = timePlainLoop(folder + "/plano.pdf");
    const qint64 banded = timeReport(folder + "/informe");
    print("plain QPainter loop, 1000 pages", plain);
    print("report, 1000 pages", banded);
    std::printf("%-44s %9.2f x (target at most 2)\n", "report / plain", double(banded) / double(plain));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2 || args[1] != "paginas") {
        std::fprintf(stderr, "usage: bench_informe paginas [OUT_FOLDER]\n");
        return 2;
    }
    QTemporaryDir temporary;
    return paginas(args.size() > 2 ? args[2] : temporary.path());
}
