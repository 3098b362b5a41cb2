// Timings of the banded reports against a plain QPainter loop drawing the
// same things at the same places into a QPdfWriter, in the same run.
//   bench_informe paginas [OUT_FOLDER]      framed bands only
//   bench_informe componentes [OUT_FOLDER]  a grid of rectangles and labels
//   bench_informe unoporhoja [OUT_FOLDER]   the one-per-page timetables of all
//                                           1000 teachers of a full school
//   bench_informe horarios [OUT_FOLDER]     the several-per-page timetables of
//                                           the same 1000 teachers over a
//                                           week of 7 days of 40 half-hours
//                                           in two time frames
//   bench_informe listas [OUT_FOLDER]       the generic list of 10,000 class
//                                           lines, the cross table of 1000
//                                           teachers by 1000 groups, the list of
//                                           20,000 placed sessions, the free
//                                           hours of 1000 teachers over 7 days
//                                           of 20 hours, the listing of 1000
//                                           teachers with their class lines and
//                                           the subject timetable of 200 of
//                                           20,000 pieces
// Both PDF files are kept in OUT_FOLDER when given, to be looked at.
#include "EscuelaBench.h"

#include "printing/FormHorarios.h"
#include "printing/FormEstructPr.h"
#include "printing/FormHorarioPorAsig.h"
#include "printing/FormListas.h"
#include "printing/FormListasE.h"
#include "printing/FormListasc.h"
#include "printing/FormListasd.h"
#include "printing/HorarioAsignatura.h"
#include "printing/HorarioPorPagina.h"
#include "support/EscuelaImpresion.h"

#include "database/Catalogo.h"
#include "database/VentanaDatos.h"
#include "shell/MarcosTrabajo.h"
#include "platform/EjecutorDialogo.h"
#include "platform/EventLoop.h"
#include "platform/MemoryReuse.h"

#include "core/ModeloCelda.h"
#include "core/Preparacion.h"
#include "platform/report/Component.h"
#include "platform/report/PdfEngine.h"
#include "platform/report/Report.h"

#include <QElapsedTimer>
#include <QApplication>
#include <QDialog>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <optional>
#include <numeric>

using namespace report;

namespace {

constexpr int Pages = 1000;
constexpr int RowsPerPage = 15;
// At 96 pixels an inch the 127 mm page is 480 high. Top margin 48, header 84 and 15 rows of 20 end
// at 432, exactly where the bottom margin begins. Changing one of these numbers alone moves the
// report's page breaks away from the plain loop's, which breaks after RowsPerPage rows without
// measuring.
constexpr double Margin = 48, HeaderHeight = 84, RowHeight = 20; // report pixels

// ns is the time of a whole run. The second figure is that time over the constant Pages, so 2,500
// ms prints as 2.500 ms/page.
void print(const char *what, qint64 ns)
{
    std::printf("%-44s %9.1f ms  %8.3f ms/page\n", what, double(ns) / 1e6, double(ns) / 1e6 / Pages);
}

// 254 x 127 mm, a framed page header and 15 framed rows on every page.
qint64 timeReport(const QString &path)
{
    QElapsedTimer timer;
    // The clock starts before the report is built, so setting up bands counts along with the
    // export, as opening the writer counts in timePlainLoop.
    timer.start();
    Report report;
    report.setPaperSize(PaperSize::Custom);
    report.setPageWidth(254);
    report.setPageHeight(127);
    report.setUnits(Units::Pixels);
    // The four setters share one signature, so a loop over member pointers gives every side the
    // same Margin.
    for (auto set : {&Report::setTopMargin, &Report::setLeftMargin, &Report::setBottomMargin, &Report::setRightMargin})
        (report.*set)(Margin);
    Band &header = report.band(BandKind::PageHeader);
    header.setHeight(HeaderHeight);
    header.setLines(BandLines::frame());
    Band &detail = report.band(BandKind::Detail);
    detail.setHeight(RowHeight);
    detail.setLines(BandLines::frame());
    int row = 0;
    // Asked for each further row, it answers true 15,000 times and false on the next call, which
    // ends the report. No page break is requested here: the pages come from the rows filling the
    // paper.
    detail.needData = [&](bool &more) { more = row++ < Pages * RowsPerPage; };
    PdfEngine engine;
    engine.setFileName(path);
    // A failed export only leaves a message on stderr. The time is still returned and the ratio
    // still printed, so look at stderr before trusting the figures.
    if (!exportReport(report, engine))
        std::fprintf(stderr, "report not written\n");
    return timer.nsecsElapsed();
}

// Four separate strokes and no fill, so the painter's brush plays no part. A page of the plain
// loop has 16 frames, the header's and 15 rows', which makes 64 lines.
void frame(QPainter &painter, const QRectF &rect)
{
    painter.drawLine(rect.topLeft(), rect.topRight());
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    painter.drawLine(rect.topLeft(), rect.bottomLeft());
    painter.drawLine(rect.topRight(), rect.bottomRight());
}

// The yardstick for timeReport: the same frames at positions worked out by hand, with no bands,
// callbacks or measuring.
qint64 timePlainLoop(const QString &path)
{
    QElapsedTimer timer;
    timer.start();
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QSizeF(254, 127), QPageSize::Millimeter));
    // With no writer margins the painter's origin is the corner of the paper, and Margin is added
    // to each rectangle below instead. Leaving the default margins in place would shift everything
    // drawn.
    writer.setPageMargins(QMarginsF());
    QPainter painter(&writer);
    // From here one unit is 1/96 inch, whatever the writer's resolution. At 1200 dots an inch the
    // factor is 12.5, so 960 units cover 12,000 dots, the full 254 mm.
    painter.scale(writer.logicalDpiX() / 96.0, writer.logicalDpiY() / 96.0);
    painter.setPen(QPen(Qt::black, 1));
    // 960 is the 254 mm page width at 96 pixels an inch, which leaves 864 between the margins.
    const double width = 960 - 2 * Margin;
    for (int page = 0; page < Pages; ++page) {
        // A QPdfWriter already has its first page open when painting begins, so a new one is asked
        // for only from the second on. Without the test the file would start with a blank page.
        if (page > 0)
            writer.newPage();
        frame(painter, QRectF(Margin, Margin, width, HeaderHeight));
        for (int row = 0; row < RowsPerPage; ++row)
            frame(painter, QRectF(Margin, Margin + HeaderHeight + row * RowHeight, width, RowHeight));
    }
    // Ending the painter finishes the PDF, and that has to happen before the clock is read. Left
    // to the destructors, the work would fall outside the measured time.
    painter.end();
    return timer.nsecsElapsed();
}

// The target is printed for the reader and not enforced: the function returns 0 whatever the
// ratio. A report of 300 ms against a loop of 150 ms shows 2.00 x.
int paginas(const QString &folder)
{
    const qint64 plain = timePlainLoop(folder + "/plano.pdf");
    const qint64 banded = timeReport(folder + "/informe");
    print("plain QPainter loop, 1000 pages", plain);
    print("report, 1000 pages", banded);
    std::printf("%-44s %9.2f x (target at most 2)\n", "report / plain", double(banded) / double(plain));
    return 0;
}

// The timetable grid: 5 days by 12 hours below a header of 20 labels.
constexpr int Days = 5, Hours = 12, HeaderLabels = 20, LabelsPerCell = 3;
// Five days of 172 take 860 of the 864 pixels between the margins. Twelve hours of 25 take 300,
// all the height the header and margins leave (480 - 48 - 84 - 48), so one detail band fills one
// page.
constexpr double CellWidth = 172, CellHeight = 25;

// Relative to the detail band, not to the page: the report adds shapes with it as it is, while the
// plain loop first moves it by gridOrigin. The 2 and 1 taken off leave a gap between neighbours,
// as day 0 ends at x 170 and day 1 starts at 172.
QRectF cellRect(int day, int hour)
{
    return QRectF(day * CellWidth, hour * CellHeight, CellWidth - 2, CellHeight - 1);
}

// Three labels of 54 at steps of 56, starting 2 inside the cell. The last one ends at 2 + 112 + 54
// = 168, within the cell's 170.
QRectF labelRect(int day, int hour, int label)
{
    const QRectF cell = cellRect(day, hour);
    return QRectF(cell.left() + 2 + label * 56, cell.top() + 2, 54, CellHeight - 4);
}

// Five labels to a row, relative to the header band. Label 7 is in column 2 of row 1, at x 340 and
// y 20. The fourth and last row ends at 78, within the header's 84.
QRectF headerLabelRect(int label)
{
    return QRectF((label % 5) * 170, (label / 5) * 20, 166, 18);
}

// label must be 0 to 2, as it indexes parts unchecked. The digit at the end makes a cell's text
// differ from one page to the next, so no page repeats the one before: page 3, day 2, hour 7 gives
// 12 % 10, thus "MAT2".
QString captionOf(int page, int day, int hour, int label)
{
    static const char *const parts[] = {"MAT", "1ESO-A", "Aula 12"};
    return QString::fromLatin1(parts[label]) + QString::number((page + day + hour) % 10);
}

// The true size on paper. The report uses it as it is, but a painter scaled to 96 units an inch
// needs it reduced first, as timePlainComponents and timePlainRows do.
QFont gridFont()
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSize(7);
    return font;
}

QFont headerFont()
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSize(9);
    return font;
}

// Builds the components once and prints them 1000 times, changing only the captions. Each page is
// one header band and one detail band holding 60 shapes and 180 labels.
qint64 timeComponents(const QString &path)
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
    report.setFont(gridFont());
    Band &header = report.band(BandKind::PageHeader);
    header.setHeight(HeaderHeight);
    // The labels belong to the band. These pointers only let beforePrint change the captions, and
    // they are good for as long as the report lives.
    std::vector<Label *> headerLabels;
    for (int i = 0; i < HeaderLabels; ++i) {
        Label &label = header.add<Label>();
        const QRectF r = headerLabelRect(i);
        label.setGeometry(r.x(), r.y(), r.width(), r.height());
        label.setFont(headerFont());
        headerLabels.push_back(&label);
    }
    Band &detail = report.band(BandKind::Detail);
    detail.setHeight(Hours * CellHeight);
    std::vector<Label *> cellLabels;
    for (int day = 0; day < Days; ++day)
        for (int hour = 0; hour < Hours; ++hour) {
            Shape &shape = detail.add<Shape>();
            const QRectF c = cellRect(day, hour);
            shape.setGeometry(c.x(), c.y(), c.width(), c.height());
            for (int i = 0; i < LabelsPerCell; ++i) {
                Label &label = detail.add<Label>();
                const QRectF r = labelRect(day, hour, i);
                label.setGeometry(r.x(), r.y(), r.width(), r.height());
                // Filled by day, then hour, then label, so a label's index is (day * 12 + hour) *
                // 3 + i: day 1, hour 2, label 0 is number 42. The detail's beforePrint walks the
                // same order with a plain counter, so both loops must change together.
                cellLabels.push_back(&label);
            }
        }
    // Starts at -1 because needData raises it before testing. Both beforePrint callbacks read this
    // same variable to know which page they are captioning.
    int page = -1;
    detail.needData = [&](bool &more) {
        more = ++page < Pages;
        // page is raised before the new page is asked for, so the header of that page is captioned
        // with the new number. Page 0 needs no break, and the final call, with more false, asks
        // for none, which avoids an empty page at the end.
        if (more && page > 0)
            report.newPage();
    };
    header.beforePrint = [&](Band &, bool &) {
        for (int i = 0; i < HeaderLabels; ++i)
            headerLabels[i]->setCaption(QStringLiteral("Cabecera %1 p%2").arg(i).arg(page));
    };
    detail.beforePrint = [&](Band &, bool &) {
        int n = 0;
        for (int day = 0; day < Days; ++day)
            for (int hour = 0; hour < Hours; ++hour)
                for (int i = 0; i < LabelsPerCell; ++i)
                    cellLabels[n++]->setCaption(captionOf(page, day, hour, i));
    };
    PdfEngine engine;
    engine.setFileName(path);
    if (!exportReport(report, engine))
        std::fprintf(stderr, "report not written\n");
    return timer.nsecsElapsed();
}

// The texts drawn on pages of the grid: the header's and three per cell.
constexpr int TextsPerGridPage = HeaderLabels + Days * Hours * LabelsPerCell;

// Draws what timeComponents prints, 60 rectangles and 200 texts a page. The page count is a
// parameter so that timeList can ask for just enough pages to match the number of texts in a list.
qint64 timePlainComponents(const QString &path, int pages = Pages)
{
    QElapsedTimer timer;
    timer.start();
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QSizeF(254, 127), QPageSize::Millimeter));
    writer.setPageMargins(QMarginsF());
    QPainter painter(&writer);
    painter.scale(writer.logicalDpiX() / 96.0, writer.logicalDpiY() / 96.0);
    // A point size is turned into dots by the writer's resolution and then enlarged again by the
    // painter's scale. The factor cancels the second step: at 1200 dots an inch 7 points become
    // 0.56, and the scale of 12.5 brings them back to 7.
    const double fontFactor = 96.0 / writer.logicalDpiY(); // point sizes under the scaled painter
    QFont header = headerFont(), grid = gridFont();
    header.setPointSizeF(header.pointSizeF() * fontFactor);
    grid.setPointSizeF(grid.pointSizeF() * fontFactor);
    // The detail band's corner on the page, x 48 and y 132, below the top margin and the header.
    const QPointF gridOrigin(Margin, Margin + HeaderHeight);
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            writer.newPage();
        painter.setFont(header);
        painter.setPen(Qt::black);
        for (int i = 0; i < HeaderLabels; ++i)
            painter.drawText(headerLabelRect(i).translated(Margin, Margin), Qt::AlignLeft | Qt::AlignTop,
                             QStringLiteral("Cabecera %1 p%2").arg(i).arg(page));
        painter.setFont(grid);
        for (int day = 0; day < Days; ++day)
            for (int hour = 0; hour < Hours; ++hour) {
                painter.setPen(QPen(Qt::black, 1));
                // The rectangle is filled with white, so it has to be drawn before the cell's
                // texts or it would cover them.
                painter.setBrush(Qt::white);
                painter.drawRect(cellRect(day, hour).translated(gridOrigin));
                for (int i = 0; i < LabelsPerCell; ++i)
                    painter.drawText(labelRect(day, hour, i).translated(gridOrigin), Qt::AlignLeft | Qt::AlignTop,
                                     captionOf(page, day, hour, i));
            }
    }
    painter.end();
    return timer.nsecsElapsed();
}

int componentes(const QString &folder)
{
    const qint64 plain = timePlainComponents(folder + "/plano.pdf");
    const qint64 banded = timeComponents(folder + "/informe");
    print("plain QPainter loop, 1000 grid pages", plain);
    print("report, 1000 grid pages", banded);
    std::printf("%-44s %9.2f x (target at most 1.5)\n", "report / plain", double(banded) / double(plain));
    return 0;
}

// The PDF export of every teacher's week, one per page, cells filled: a
// school at its limits, 20,000 placed pieces, two entries per cell.
int unoporhoja(const QString &folder)
{
    EscuelaImpresion datos;
    escuela(1000);
    // The clock times the page lays its rows out by.
    for (int s = 0; s < FilasMarco; ++s) {
        // Minutes since midnight: row 0 starts at 480, which is 8:00, and row 3 at 570, which is
        // 9:30. Rows begin every half-hour but each lasts an hour, so neighbouring rows overlap in
        // time.
        MarcosHorarios[0][s].InicioMin = 8 * 60 + 30 * s;
        MarcosHorarios[0][s].DuracionMin = 60;
    }
    for (int i = 0; i < NProfes; ++i)
        datos.soloEnTabla(datos.datos.TablaProf, fieldBytes(Profes[std::size_t(i)].ABREV));
    // Held by reference, so the lines below change the shared model itself. ExportarHorarioPDF is
    // given only the view number and no model, so these settings must be in place before it is
    // called.
    ModeloCelda &modelo = ModeloActualDe(1);
    modelo.NumLineas = 2;
    modelo.UnoPorHoja = 1;
    modelo.HoraDesde = 1;
    modelo.HoraHasta = NumHoras;

    // The yardstick here is the fixed grid page of timePlainComponents, 1000 times, and not a copy
    // of what the timetable draws. The ratio therefore also moves when the timetable's own
    // contents change.
    const qint64 plain = timePlainComponents(folder + "/plano.pdf");
    // ExportarHorarioPDF takes no path, so the file name is set beforehand on the engine shared
    // through gtPDFEngine1.
    gtPDFEngine1().setFileName(folder + "/unoporhoja");
    QElapsedTimer timer;
    timer.start();
    ExportarHorarioPDF(1, {});
    const qint64 informe = timer.nsecsElapsed();
    print("plain QPainter loop, 1000 grid pages", plain);
    print("one timetable per page, 1000 teachers", informe);
    std::printf("%-44s %9.2f x (target at most 3)\n", "report / plain", double(informe) / double(plain));
    return 0;
}

// The full school's rings moved to a week of 7 days of 40 half-hours in two
// time frames, frame 1 a quarter of an hour behind frame 0: each line's
// k-th ring on day k % 7, in the morning or from the fifth hour.
void SemanaAmplia()
{
    // The rings go out while the old week still holds. A slot index counts 2 * NumHoras slots to a
    // day, so once NumHoras changes the old places would be read as other days and hours. The step
    // of 2 goes from one ring's first piece to the next ring's.
    for (int i = 0; i <= UltimaSesion; i += 2)
        QuitarAnillo(i);
    NumDias = 7;
    NumHoras = 20;
    MediasHoras = 1;
    UsarBandas = 1;
    MarcoEnUso[0] = MarcoEnUso[1] = 1;
    ReconstruirBloques();
    for (int v = 0; v < NumMarcos; ++v)
        for (int s = 0; s < FilasMarco; ++s) {
            FilaMarco &f = MarcosHorarios[v][s];
            // Row 3 of frame 0 starts at 570, 9:30, and the same row of frame 1 at 585, 9:45.
            f.InicioMin = 8 * 60 + 15 * v + 30 * s;
            f.DuracionMin = 30;
            // The minutes are padded to two digits, so 480 is written "8:00" and not "8:0". The
            // hour is left unpadded.
            setField(f.HORA, QByteArray::number(f.InicioMin / 60) + ':' + QByteArray::number(f.InicioMin % 60).rightJustified(2, '0'));
            setField(f.DURA, "30");
        }
    for (int i = 0; i <= UltimaSesion; i += 2) {
        // k runs from 0 to 9 within each class line. Rings 0 to 6 take slot 0 of days 0 to 6, and
        // rings 7 to 9 take slot 8 of days 0 to 2. For i = 34, i / 2 is 17 and k is 7: day 0, slot
        // 8, which is four hours into the day.
        const int k = (i / 2) % 10;
        ColocarAnillo(i, IndiceSlot(k % 7, 8 * (k / 7)));
    }
}

// What a row of the report shows, counted over its cells.
struct Cuenta
{
    qint64 recuadros = 0;
    qint64 textos = 0;
};

// Reads the components as LlenarFila left them, so it must run right after the row is filled and
// before the next one overwrites it.
Cuenta ContarFila(TFormHorarios &form)
{
    // Accepts a null pointer and answers false for it. That is also what protects the caption()
    // calls below, which are reached only after this test succeeds. The result is added to the
    // counts as 0 or 1.
    const auto visible = [](const Component *c) { return c && c->isEnabled() && c->isVisible(); };
    Cuenta cuenta;
    for (int v = 0; v < NumMarcos; ++v)
        for (int d = 0; d < NumDias; ++d)
            for (int s = 0; s < FilasMarco; ++s) {
                TFormHorarios::Celda *c = form.celda(v, d, s);
                if (!c)
                    continue;
                cuenta.recuadros += visible(c->Marco);
                for (const TFormHorarios::Linea &l : c->Lineas) {
                    // A background counts as a rectangle even when its line is blank, whereas the
                    // texts below count only if they are visible and not empty.
                    cuenta.recuadros += visible(l.Fondo);
                    cuenta.textos += visible(l.Texto) && !l.Texto->caption().isEmpty();
                    for (const Label *e : l.Elementos)
                        cuenta.textos += visible(e) && !e->caption().isEmpty();
                }
            }
    return cuenta;
}

// The same number of rectangles and texts per row as the report printed,
// drawn by a plain QPainter loop on pages of the same size and rows.
qint64 timePlainRows(const QString &path, const std::vector<Cuenta> &filas, QSizeF paginaMm, double altoFila,
                     int filasPorPagina)
{
    QElapsedTimer timer;
    timer.start();
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(paginaMm, QPageSize::Millimeter));
    writer.setPageMargins(QMarginsF());
    QPainter painter(&writer);
    painter.scale(writer.logicalDpiX() / 96.0, writer.logicalDpiY() / 96.0);
    QFont grid = gridFont();
    grid.setPointSizeF(grid.pointSizeF() * 96.0 / writer.logicalDpiY());
    painter.setFont(grid);
    for (std::size_t f = 0; f < filas.size(); ++f) {
        // Rows are grouped by count and not by measuring: with 12 rows a page, row 25 is the
        // second row of the third page. filasPorPagina must be at least 1, since it divides here.
        if (f > 0 && f % std::size_t(filasPorPagina) == 0)
            writer.newPage();
        const double y = Margin + HeaderHeight + double(f % std::size_t(filasPorPagina)) * altoFila;
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::white);
        // Only the number of drawings matters, not their layout, so they overlap in steps of 7 and
        // start again at the left after 200. The furthest ends at 48 + 199 * 7 + 30 = 1471, inside
        // the 1587 pixels of a page 420 mm wide.
        for (qint64 r = 0; r < filas[f].recuadros; ++r)
            painter.drawRect(QRectF(Margin + double(r % 200) * 7, y, 30, altoFila - 4));
        for (qint64 t = 0; t < filas[f].textos; ++t)
            painter.drawText(QRectF(Margin + double(t % 200) * 7, y + 2, 30, 12), Qt::AlignLeft | Qt::AlignTop,
                             QStringLiteral("S%1").arg(t % 100));
    }
    painter.end();
    return timer.nsecsElapsed();
}

int horarios(const QString &folder)
{
    EscuelaImpresion datos;
    escuela(1000);
    SemanaAmplia();
    // The arrays count views from 0 and the functions from 1, so index 3 here and in
    // FuentesModelos goes with the 4 passed to ModeloCeldaDefecto, ModeloActualDe and
    // TFormHorarios.
    ModeloActual[3] = 0;
    ModeloCeldaDefecto(4, 0, ParteTodo);
    ModeloCelda &modelo = ModeloActualDe(4);
    modelo.NumLineas = 10;
    modelo.AltoCelda = 12;
    modelo.AnchoCelda = 36;
    modelo.HoraDesde = 1;
    modelo.HoraHasta = NumHoras;
    modelo.AnchoPapel = 420;
    modelo.AltoPapel = 297;
    const char *codigos[NumElementosCelda] = {"As4", "Pr4", "Gr", "Au4", "As8", "Pr40", "Dep", "Tur", "Niv", "Cur"};
    for (int e = 0; e < NumElementosCelda; ++e) {
        setField(modelo.ElementoCelda[e], codigos[e]);
        // Even elements span 0 to 17 and odd ones 18 to 35, two halves of the cell width of 36 set
        // above.
        modelo.RectCelda[e] = {(e % 2) * 18, 0, (e % 2) * 18 + 17, 11};
    }
    const FuentesModelo &fuentes = FuentesModelos[3][std::clamp(ModeloActual[3], 0, ModelosPorVista - 1)];
    std::vector<int> todos(static_cast<std::size_t>(NProfes));
    // Entidades holds indices of teachers, here 0 to NProfes - 1 in table order.
    std::iota(todos.begin(), todos.end(), 0);

    // What every row of every part shows, counted before any timing.
    std::vector<Cuenta> filas;
    int filasPorPagina = 1;
    double altoFila = 0;
    {
        // A form used only for counting, gone at the end of this block. The timed run builds its
        // own, so it gains nothing from the work done here.
        TFormHorarios form(modelo, fuentes, 4, false);
        form.Entidades = todos;
        form.ConstruirInforme();
        bool imprimir = true;
        // No engine runs in this pass, so the steps of printing are called by hand: this one
        // first, then the header of each part, then its rows.
        form.QRBeforePrint(imprimir);
        for (form.ColocarCabecera(); form.ParteActual < form.NumPartes; form.ColocarCabecera()) {
            for (const int e : todos) {
                form.LlenarFila(e);
                filas.push_back(ContarFila(form));
            }
            ++form.ParteActual;
            // The next part starts where this one stopped. Without the copy ColocarCabecera would
            // start from the same point again, and the counts would not be those of the following
            // part.
            std::copy(std::begin(form.UltimaColocada), std::end(form.UltimaColocada), std::begin(form.InicioParte));
        }
        altoFila = form.DetailBand.height();
        const std::optional<PageGeometry> pagina = form.QR.pageGeometry();
        // The height between the margins, less the header, over the row height, rounded down: 900
        // left for rows of 70 gives 12. The floor of 1 keeps timePlainRows from dividing by zero
        // when a row is taller than the space.
        filasPorPagina = std::max(1, int((pagina->bottom - pagina->top - form.HeaderBand.height()) / altoFila));
        std::printf("%d parts of %d rows, %d rows a page\n", form.NumPartes, NProfes, filasPorPagina);
    }

    const qint64 plain = timePlainRows(folder + "/plano.pdf", filas, QSizeF(420, 297), altoFila, filasPorPagina);
    QElapsedTimer timer;
    // Started before the form is constructed, so laying out its components is part of the report's
    // time.
    timer.start();
    TFormHorarios form(modelo, fuentes, 4, false);
    form.Entidades = todos;
    form.ConstruirInforme();
    PdfEngine engine;
    engine.setFileName(folder + "/horarios");
    if (!exportReport(form.QR, engine))
        std::fprintf(stderr, "report not written\n");
    const qint64 informe = timer.nsecsElapsed();
    print("plain QPainter loop, the same rows", plain);
    print("several timetables per page, 1000 teachers", informe);
    std::printf("%-44s %9.2f x (target at most 3)\n", "report / plain", double(informe) / double(plain));
    return 0;
}

// Rows 0 to n - 1 of the working table of modulo, each filled by fill.
void tablaDe(const dbase::Table &modulo, int n, const std::function<void(dbase::Table &, int)> &fill)
{
    DataMod->Database.createTable(modulo.tableName(), ArchivoDeTrabajo(modulo.tableName())->definicion);
    // The rows are written through a Table of its own on the same name, so the module's table
    // object is only read for its names and is neither opened nor moved.
    dbase::Table tabla(modulo.databaseName(), modulo.tableName());
    tabla.open();
    for (int i = 0; i < n; ++i) {
        tabla.append();
        // Runs between append and post, so fill has only to set the fields of the new record. It
        // must not post or move the table itself.
        fill(tabla, i);
        tabla.post();
    }
    tabla.close();
}

// The data-entry window on the page the list report reads.
class VentanaListas : public VentanaDatos
{
public:
    QString pagina;
    CuadroPGA cuadro;
    std::vector<int> celdas; // by row, 1000 a row

    QString Pagina() const override { return pagina; }
    const CuadroPGA &EstadoPGA() const override { return cuadro; }
    // fila and columna count from 1: row 2, column 3 reads entry 1 * 1000 + 2 = 1002. celdas must
    // have been filled before a report asks, as the index is not checked.
    int AsigEnCeldaPGA(int fila, int columna) const override
    {
        return celdas[std::size_t(fila - 1) * 1000 + std::size_t(columna - 1)];
    }
};

// The solution window on the report the list reports read.
class SolucListas : public QWidget, public VentanaSoluc
{
public:
    QString informe, otros;

    // Nothing is on screen to redraw; the window exists only to answer which report is wanted.
    void Refrescar() override {}
    int Vista() const override { return 0; }
    QString InformeActual() const override { return informe; }
    QString PaginaOtros() const override { return otros; }
};

// filas rows of the module's table tabla, made anew, each filled by llenar.
void LlenarTabla(TDataMod &datos, dbase::Table &tabla, int filas, const std::function<void(dbase::Table &, int)> &llenar)
{
    datos.Database.createTable(tabla.tableName(), ArchivoDeTrabajo(tabla.tableName())->definicion);
    dbase::Table escritura(tabla.databaseName(), tabla.tableName());
    escritura.open();
    for (int i = 0; i < filas; ++i) {
        escritura.append();
        llenar(escritura, i);
        escritura.post();
    }
}

// The texts a pass of informe draws: a pass of its own, counting every
// band's texts that are not empty as the band is placed.
int TextsDrawn(Report &informe)
{
    int texts = 0;
    for (const BandKind kind : {BandKind::PageHeader, BandKind::Detail, BandKind::SubDetail}) {
        Band *band = informe.findBand(kind);
        // A report need not have all three kinds of band, and a missing one is passed over.
        if (!band)
            continue;
        auto before = band->beforePrint;
        band->beforePrint = [&texts, before](Band &b, bool &print) {
            // The band's earlier callback goes first because it may set the captions for this row;
            // counting before it would see the previous row's texts.
            if (before)
                before(b, print);
            const DrawContext context{b.report(), {}};
            // Shapes and other components without text fail the cast and are skipped. The text is
            // asked for with the report as context, so what is counted is the text for the current
            // record.
            for (const auto &c : b.components())
                if (auto *text = dynamic_cast<const TextComponent *>(c.get()); text && !text->text(context).isEmpty())
                    ++texts;
        };
    }
    // Runs the whole report with no engine, so this pass writes no PDF.
    informe.prepare();
    return texts;
}

// The report into folder/name.pdf against the plain loop drawing as many
// texts, in this run.
void timeList(Report &informe, const QString &folder, const char *name, const char *what)
{
    const int texts = TextsDrawn(informe);
    // Rounded up to whole grid pages of 200 texts: 450 texts give (450 + 199) / 200 = 3 pages. The
    // loop draws each page's 60 rectangles too. Each call writes the same plano.pdf, so only the
    // one for the last list remains in the folder.
    const qint64 plain = timePlainComponents(folder + "/plano.pdf", (texts + TextsPerGridPage - 1) / TextsPerGridPage);
    PdfEngine engine;
    engine.setFileName(folder + "/" + name);
    QElapsedTimer timer;
    timer.start();
    if (!exportReport(informe, engine))
        std::fprintf(stderr, "%s not written\n", name);
    const qint64 report = timer.nsecsElapsed();
    std::printf("%-44s %9.1f ms  %d texts\n", "plain QPainter loop, as many texts", double(plain) / 1e6, texts);
    std::printf("%-44s %9.1f ms\n", what, double(report) / 1e6);
    std::printf("%-44s %9.2f x (target at most 2)\n", "report / plain", double(report) / double(plain));
}

int listas(const QString &folder)
{
    EscuelaImpresion datos;
    escuela(1000);
    // Every dialog a report opens is answered as accepted without being shown, so the run never
    // waits for a user. The previous executor is kept and put back at the end.
    const EjecutorDialogo anterior = setEjecutorDialogo([](QDialog &) { return int(QDialog::Accepted); });
    VentanaListas ventana;
    // Registers a pointer to a local object, which is why it is set back to null once the reports
    // that read it are done.
    setVentanaDatos(&ventana);

    dbase::Table &lineas = datos.datos.TablaAsig;
    datos.datos.Database.createTable(lineas.tableName(), ArchivoDeTrabajo(lineas.tableName())->definicion);
    {
        dbase::Table tabla(lineas.databaseName(), lineas.tableName());
        tabla.open();
        for (int i = 0; i < NAsigs; ++i) {
            const Asig &a = Asigs[std::size_t(i)];
            tabla.append();
            tabla.fieldByName("N").setInt(i + 1);
            tabla.fieldByName("ASIG").setBytes(fieldBytes(a.ASIG, sizeof a.ASIG));
            tabla.fieldByName("GRUP").setBytes(fieldBytes(a.GRUP, sizeof a.GRUP));
            tabla.fieldByName("PROF").setBytes(fieldBytes(a.PROF, sizeof a.PROF));
            tabla.fieldByName("AULA0").setBytes(fieldBytes(a.AULA[0], sizeof a.AULA[0]));
            tabla.fieldByName("NHORAS").setBytes(fieldBytes(a.NHORAS, sizeof a.NHORAS));
            tabla.fieldByName("SESI").setBytes(fieldBytes(a.SESI, sizeof a.SESI));
            tabla.post();
        }
        tabla.close();
    }
    // Opened only after the writing Table above has closed, so the report reads the finished
    // 10,000 lines.
    lineas.open();
    // The form takes no arguments and learns its page from the registered window, so pagina has to
    // be set before the form is built.
    ventana.pagina = QStringLiteral("TabAsig");
    {
        // The block ends the form's life before the table it lists is closed.
        TFormListas lista;
        timeList(lista.QR, folder, "lineas", "generic list, 10,000 class lines");
    }
    lineas.close();

    // The teachers' listing: every teacher with the class lines that name it.
    tablaDe(datos.datos.TablaProf, NProfes, [](dbase::Table &t, int i) {
        t.fieldByName("ABREV").setBytes(fieldBytes(Profes[std::size_t(i)].ABREV));
        t.fieldByName("NOMBRE").setBytes("Profesor " + QByteArray::number(i));
    });
    tablaDe(datos.datos.TablaNomAsg, NNomAsgs, [](dbase::Table &t, int i) {
        t.fieldByName("ABREV").setBytes(fieldBytes(NomAsgs[std::size_t(i)].ABREV));
        t.fieldByName("NOMBRE").setBytes("Asignatura " + QByteArray::number(i));
    });
    datos.datos.TablaProf.setIndexName(QStringLiteral("ABREV"));
    ventana.pagina = QStringLiteral("TabProfes");
    {
        TFormEstructPr listado;
        timeList(listado.QR, folder, "listado", "teachers' listing, 1000 x 10 class lines");
    }

    // The subject timetable of S0, whose 200 pieces spread over the week.
    for (int i = 0, pieza = 0; i <= UltimaSesion; ++i)
        if (Sesiones[std::size_t(i)].NomAsg == 0) {
            // Fills the first hour of every day before the second, always on a whole hour. In a
            // week of 5 days piece 7 goes to day 2, hour 1, slot 2. Once every hour is used the
            // pieces start over and share slots. Inicio is written directly, without
            // ColocarAnillo, so the occupation tables do not learn of these places.
            Sesiones[std::size_t(i)].Inicio = IndiceSlot(pieza % NumDias, 2 * ((pieza / NumDias) % NumHoras));
            ++pieza;
        }
    {
        QElapsedTimer timer;
        timer.start();
        const std::optional<HorarioAsignatura> horario = CrearHorarioAsignatura("S0");
        std::printf("%-44s %9.1f ms\n", "subject timetable's table, 200 of 20,000", double(timer.nsecsElapsed()) / 1e6);
        TFormHorarioPorAsig asignatura(horario->NombreAsig, horario->MaxLineas);
        timeList(asignatura.QR, folder, "asignatura", "subject timetable, 200 pieces");
    }

    ventana.pagina = QStringLiteral("TabPGA");
    for (int i = 0; i < 1000; ++i) {
        ventana.cuadro.ProfesPGA.push_back(i);
        ventana.cuadro.GruposPGA.push_back(i);
    }
    // A million entries, one for each teacher and group, all without a class line until the loop
    // below fills some.
    ventana.celdas.assign(1000 * 1000, Ninguno);
    // Row is the teacher and column the group, the layout AsigEnCeldaPGA reads: teacher 3 with
    // group 5 is entry 3005. If two lines share both, the later one stays.
    for (int i = 0; i < NAsigs; ++i)
        ventana.celdas[std::size_t(Asigs[std::size_t(i)].Prof) * 1000 + std::size_t(Asigs[std::size_t(i)].Grupo)] = i;
    {
        TFormListasc cuadro;
        timeList(cuadro.QR, folder, "cuadro", "cross table, 1000 teachers by 1000 groups");
    }
    setVentanaDatos(nullptr);

    SolucListas soluc;
    // A global pointer to a local window, cleared before the function returns.
    MarcoSoluc = &soluc;
    LlenarTabla(datos.datos, datos.datos.TablaColocadas, 20000, [](dbase::Table &t, int i) {
        const Asig &a = Asigs[std::size_t(i % NAsigs)];
        t.fieldByName("NUM").setInt(i + 1);
        t.fieldByName("ASIG").setBytes(fieldBytes(a.ASIG, sizeof a.ASIG));
        t.fieldByName("PROF").setBytes(fieldBytes(a.PROF, sizeof a.PROF));
        t.fieldByName("GRUP").setBytes(fieldBytes(a.GRUP, sizeof a.GRUP));
        t.fieldByName("AULA").setBytes(fieldBytes(a.AULA[0], sizeof a.AULA[0]));
        t.fieldByName("SESION").setBytes("1");
        t.fieldByName("TIPO").setBytes("N");
        t.fieldByName("DIAHORA").setBytes("Lunes (" + QByteArray::number(i % 20 + 1) + ")");
    });
    datos.datos.TablaColocadas.open();
    soluc.informe = QStringLiteral("colocadas");
    {
        TFormListasd sesiones;
        timeList(sesiones.QR, folder, "colocadas", "placed sessions, 20,000 rows");
    }
    datos.datos.TablaColocadas.close();

    // The week is global, so it is widened only now, after the reports above have used the
    // school's own.
    NumDias = 7;
    NumHoras = 20;
    dbase::Table &libres = datos.datos.TablaProfDisp;
    LlenarTabla(datos.datos, libres, 1000, [](dbase::Table &t, int i) {
        t.fieldByName("NUM").setInt(i + 1);
        t.fieldByName("PROF").setBytes("P" + QByteArray::number(i));
        t.fieldByName("NOMPROF").setBytes("Profesor " + QByteArray::number(i));
        // The first three fields were set above and the rest are marked every second one, starting
        // at 3 for even teachers and 4 for odd. Marked and empty cells thus alternate along the
        // rows and down the columns.
        for (int j = 3 + i % 2; j < t.fieldCount(); j += 2)
            t.field(j).setBytes("D");
    });
    libres.open();
    for (int j = 3; j < libres.fieldCount(); ++j) {
        const QByteArray campo = libres.field(j).name();
        // Puts a "~" after the first character of the field's name, so a field called "A12" would
        // be labelled "A~12".
        libres.field(j).setDisplayLabel(QString::fromLatin1(campo.left(1) + '~' + campo.mid(1)));
    }
    soluc.otros = QStringLiteral("TabProfDisp");
    {
        TFormListasE disponibles;
        timeList(disponibles.QR, folder, "profdisp", "teachers' free hours, 1000 x 7 days x 20 hours");
    }
    libres.close();
    MarcoSoluc = nullptr;
    setEjecutorDialogo(anterior);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    keepFreedMemoryForReuse();
    useQtEventLoop();
    // A full QApplication and not just a core one, because fonts are used and SolucListas is a
    // widget.
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Lives until main returns and then deletes its contents, so without OUT_FOLDER the PDF files
    // vanish and only the printed timings remain. A folder that is named is used as it stands, and
    // nothing here creates it.
    QTemporaryDir temporary;
    const QString folder = args.size() > 2 ? args[2] : temporary.path();
    if (args.size() >= 2 && args[1] == "paginas")
        return paginas(folder);
    if (args.size() >= 2 && args[1] == "componentes")
        return componentes(folder);
    if (args.size() >= 2 && args[1] == "unoporhoja")
        return unoporhoja(folder);
    if (args.size() >= 2 && args[1] == "horarios")
        return horarios(folder);
    if (args.size() >= 2 && args[1] == "listas")
        return listas(folder);
    std::fprintf(stderr, "usage: bench_informe paginas|componentes|unoporhoja|horarios|listas [OUT_FOLDER]\n");
    return 2;
}
