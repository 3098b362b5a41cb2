/*
 * Gives the timetable reports their texts and page layout from fixed-width Windows-1252 records
 * and the layout model. The text functions decode one field at a time and tolerate missing data,
 * while the layout functions only set properties on report objects that the caller owns.
 * CargarLogos fills the images by number and ColocarElementosPagina places them by the same
 * number, so the order of the logos array matters to both.
 */
#include "printing/TextosInforme.h"

#include "core/Programa.h"
#include "core/Registros.h"
#include "platform/Cp1252.h"
#include "shell/Fuentes.h"

#include <QByteArray>
#include <QFileInfo>
#include <QTime>

#include <cstring>

QString TextoCampo(const char *campo, std::size_t tamano)
{
    // strnlen stops at the field's size, so a field filled to its last byte, with no NUL, is still
    // read within its bounds.
    return fromCp1252(QByteArray(campo, int(strnlen(campo, tamano))));
}

namespace {

QString ArchivoLogo(int n)
{
    // The order of the extensions is the preference: with both logo1.jpg and logo1.bmp present,
    // the .jpg is used.
    for (const char *extension : {".jpg", ".bmp"}) {
        const QString ruta = CarpetaPrograma + QStringLiteral("/logo%1%2").arg(n).arg(QLatin1String(extension));
        if (QFileInfo::exists(ruta))
            return ruta;
    }
    return {};
}

} // namespace

void PaginaDelModelo(report::Report &informe, const ModeloCelda &modelo)
{
    informe.setUnits(report::Units::Millimetres);
    informe.setPaperSize(report::PaperSize::Custom);
    informe.setPageWidth(modelo.AnchoPapel);
    informe.setPageHeight(modelo.AltoPapel);
    informe.setTopMargin(modelo.MargenSuperior);
    informe.setLeftMargin(modelo.MargenIzquierdo);
    informe.setBottomMargin(modelo.MargenInferior);
    informe.setRightMargin(modelo.MargenDerecho);
}

void CargarLogos(const std::array<report::Image *, 4> &logos)
{
    for (std::size_t n = 0; n < logos.size(); ++n)
        if (const QString logo = ArchivoLogo(int(n) + 1); !logo.isEmpty())
            logos[n]->load(logo);
}

QString TextoFila(const FilaMarco &fila)
{
    const QString texto = TextoCampo(fila.TEXTO, sizeof fila.TEXTO).trimmed();
    if (!texto.isEmpty())
        return texto;
    QTime inicio = QTime::fromString(TextoCampo(fila.HORA, sizeof fila.HORA).trimmed(), QStringLiteral("h:mm"));
    if (!inicio.isValid())
        inicio = QTime(0, 0);
    // QTime wraps at midnight: a start of 23:30 with 60 minutes gives "23:30-00:30".
    const QTime fin = inicio.addSecs(60 * fila.DuracionMin);
    return inicio.toString(QStringLiteral("hh:mm")) + u'-' + fin.toString(QStringLiteral("hh:mm"));
}

QString LineaTexto(const TextoLibre &texto, int k)
{
    return fromCp1252(fieldBytes(texto.Lineas[k], k == 4 ? 25 : 26));
}

void ColocarElementosPagina(const ModeloCelda &modelo, const FuentesModelo &fuentes,
                            std::initializer_list<ControlPagina> textos, const std::array<report::Image *, 4> &logos)
{
    for (int slot = 0; slot < NumElementosPagina; ++slot) {
        const QString codigo = TextoCampo(modelo.ElementoPagina[slot], sizeof modelo.ElementoPagina[slot]);
        const Rectangulo &rect = modelo.RectPagina[slot];
        // The loop goes on after a match, so several controls may share a code and land on the
        // same spot. If two slots hold the same code, the later slot overwrites the position and
        // font set by the earlier one.
        for (const ControlPagina &c : textos) {
            if (codigo != QLatin1String(c.Codigo))
                continue;
            c.Control->setLeft(rect.Izquierda + 5);
            c.Control->setTop(rect.Arriba);
            // Page element fonts lie in a row from FuentePagina, one for each slot in the same
            // order.
            c.Control->setFont(QFontDe(fuentes[std::size_t(FuentePagina + slot)]));
            c.Control->setEnabled(true);
        }
        for (std::size_t n = 0; n < logos.size(); ++n) {
            if (codigo != QStringLiteral("Log%1").arg(n + 1))
                continue;
            logos[n]->setGeometry(rect.Izquierda + 5, rect.Arriba, rect.Derecha - rect.Izquierda, rect.Abajo - rect.Arriba);
            logos[n]->setEnabled(true);
        }
    }
}
