/*
 * Builds small reports in memory, exports them to PDF in a temporary directory and checks what
 * ends up in the file. One test lists the PDF's fonts with an external tool; the other renders the
 * page to a grey image and compares it with a stored picture. Both take their fonts from
 * storedFont, which goes through the program's own saved-font record, so the conversion to QFont
 * is exercised on the way.
 */
#include "platform/report/Component.h"
#include "platform/report/PdfEngine.h"
#include "platform/report/Report.h"
#include "shell/Fuentes.h"

#include "support/QtPrinting.h"
#include "support/ReferenceImage.h"

#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

using namespace report;

namespace {

QFont storedFont(const char *face, int points, std::uint8_t style = 0)
{
    // Zero-filling the record and copying at most one byte less than the size of Nombre keeps the
    // name terminated; a longer face name is cut short.
    FuenteGuardada stored{};
    stored.Color = 0x000000;
    std::strncpy(stored.Nombre, face, sizeof stored.Nombre - 1);
    stored.Tamano = points;
    stored.Estilo = style;
    return QFontDe(stored);
}

QStringList fontsOf(const QString &pdf)
{
    // The pdffonts program has to be on the path. If it can't start, the output is empty and the
    // font checks below fail instead of passing unnoticed.
    QProcess pdffonts;
    pdffonts.start(QStringLiteral("pdffonts"), {pdf});
    pdffonts.waitForFinished();
    return QString::fromUtf8(pdffonts.readAllStandardOutput()).split(u'\n');
}

TEST(InformeFuentes, AFontMissingHerePrintsInItsFallbackAndKeepsItsName)
{
    QTemporaryDir dir;
    Report report;
    report.setUnits(Units::Pixels);
    report.setFont(storedFont("Liberation Serif", 10));
    Band &detail = report.band(BandKind::Detail);
    detail.setHeight(40);
    Label &tahoma = detail.add<Label>();
    tahoma.setFont(storedFont("Tahoma", 10));
    tahoma.setGeometry(0, 0, 300, 20);
    tahoma.setCaption(QStringLiteral("Horario de los profesores"));
    // No font is set on this label, so it must take the report's Liberation Serif. That proves the
    // Tahoma above belongs to its own label and doesn't leak.
    Label &plain = detail.add<Label>();
    plain.setGeometry(0, 20, 300, 20);
    plain.setCaption(QStringLiteral("Departamento"));

    EXPECT_EQ(tahoma.font().family(), QStringLiteral("Tahoma"));
    EXPECT_EQ(plain.font().family(), QStringLiteral("Liberation Serif"));
    PdfEngine engine;
    // The name is given without an extension and the file is read back as fuentes.pdf, so this
    // also relies on the engine adding the suffix.
    engine.setFileName(dir.filePath("fuentes"));
    ASSERT_TRUE(exportReport(report, engine));
    const QString fonts = fontsOf(dir.filePath("fuentes.pdf")).join(u'\n');
    // A substring is searched because embedded subsets usually carry a prefix before the font
    // name.
    EXPECT_TRUE(fonts.contains(QStringLiteral("LiberationSans"))) << fonts.toStdString();
    EXPECT_TRUE(fonts.contains(QStringLiteral("LiberationSerif"))) << fonts.toStdString();
}

// One page of everything a band draws, exported to PDF and compared, at
// 48 dpi in grey, with the reference picture.
TEST(InformeDibujo, OnePageOfEveryComponent)
{
    QTemporaryDir dir;
    // The logo is drawn here, so the test needs no picture file. The inner block destroys the
    // painter before the image is saved.
    QImage logo(60, 40, QImage::Format_RGB32);
    {
        QPainter painter(&logo);
        painter.fillRect(logo.rect(), Qt::white);
        painter.fillRect(QRect(0, 0, 30, 40), Qt::darkBlue);
        painter.fillRect(QRect(30, 20, 30, 20), Qt::darkRed);
    }
    ASSERT_TRUE(logo.save(dir.filePath("logo1.jpg"), "JPG"));

    Report report;
    report.setPaperSize(PaperSize::Custom);
    report.setPageWidth(210);
    report.setPageHeight(148);
    report.setUnits(Units::Pixels);
    report.setFont(storedFont("Arial", 10));
    // A fixed clock keeps the printed date and time the same on each run; the real time would make
    // the picture differ from the reference.
    report.setClock([] { return QDateTime(QDate(2026, 9, 14), QTime(8, 30, 5)); });

    Band &header = report.band(BandKind::PageHeader);
    header.setHeight(90);
    header.setLines({false, false, true, false});
    Label &title = header.add<Label>();
    title.setFont(storedFont("Arial", 14, 1));
    title.setGeometry(80, 0, 400, 24);
    title.setCaption(QStringLiteral("Horario de los profesores"));
    Label &school = header.add<Label>();
    school.setFont(storedFont("Tahoma", 9));
    school.setGeometry(80, 28, 400, 18);
    school.setCaption(QStringLiteral("IES Los Álamos"));
    Label &serif = header.add<Label>();
    serif.setFont(storedFont("Liberation Serif", 11, 2));
    serif.setGeometry(80, 50, 300, 36);
    serif.setCaption(QStringLiteral("Primera línea\r\nsegunda línea"));
    SystemData &when = header.add<SystemData>();
    when.setKind(SystemData::DateTime);
    when.setGeometry(500, 2, 200, 18);
    SystemData &page = header.add<SystemData>();
    page.setLeadingText(QStringLiteral("P.: "));
    page.setGeometry(500, 24, 100, 18);
    page.setAlignment(Qt::AlignRight);
    Image &image = header.add<Image>();
    image.setGeometry(0, 0, 65, 73);
    ASSERT_TRUE(image.load(dir.filePath("logo1.jpg")));

    Band &detail = report.band(BandKind::Detail);
    detail.setHeight(300);
    // Eight boxes, one for each brush value from 0 to 7, set 85 pixels apart: the last starts at
    // 10 + 7 * 85 = 605 and ends at 680.
    for (int style = 0; style < 8; ++style) {
        Shape &shape = detail.add<Shape>();
        shape.setGeometry(10 + style * 85, 10, 75, 60);
        shape.setBrush(style == 0 ? QColor(192, 192, 192) : QColor(128, 0, 0), Shape::BrushStyle(style));
    }
    Shape &dotted = detail.add<Shape>();
    dotted.setGeometry(10, 90, 200, 80);
    dotted.setPen(FramePen::Dotted);
    dotted.setBrush(Qt::white, Shape::Clear);
    Label &boxed = detail.add<Label>();
    boxed.setGeometry(230, 90, 150, 30);
    boxed.setTransparent(false);
    boxed.setBackground(QColor(192, 192, 192));
    boxed.setFrame({true, true, true, true});
    boxed.setAlignment(Qt::AlignHCenter);
    boxed.setCaption(QStringLiteral("Centrado"));
    Memo &memo = detail.add<Memo>();
    memo.setGeometry(400, 90, 280, 120);
    memo.setLines({QStringLiteral("Un comentario largo que se parte en varias líneas por los blancos."),
                   QStringLiteral("Y una segunda línea.")});

    PdfEngine engine;
    engine.setFileName(dir.filePath("componentes"));
    ASSERT_TRUE(exportReport(report, engine));
    const QImage page1 = pdfPageInGrey(dir.filePath("componentes.pdf"), 1, 48);
    // The comparison answers with a description of the difference, and an empty text means the
    // page matches.
    const QString problem = compareWithReference(page1, ZENTOS_REFERENCES, QStringLiteral("informe_componentes.png"));
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
}

} // namespace
