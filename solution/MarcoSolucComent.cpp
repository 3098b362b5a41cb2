// The "Comentarios" page: the private comment on the whole solution, and the
// comment of the teacher, group or room shown, stored for every one of its
// kind whose abbreviation matches "Aplicar a:".

#include "solution/MarcoSoluc.h"

#include "solution/MemoLimitado.h"

#include "core/Comentarios.h"
#include "core/Tablas.h"
#include "core/Textos.h"

#include "platform/Cp1252.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <span>

namespace {

// At most 1189 characters of the solution's comment and 299 of an owner's
// are kept with their terminating zero; the pattern as wide as an
// abbreviation.
constexpr int LimiteComentSoluc = 1190;
constexpr int LimiteComentIndiv = TamComentarioEnt;
constexpr int TamPatron = 11;

// A stored text as the memo shows it: a final line break gives no empty
// last line, so a text does not grow by one at each visit.
QString textoDeMemo(const QByteArray &guardado)
{
    QString texto = fromCp1252(guardado);
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (texto.endsWith(u'\n'))
        texto.chop(1);
    return texto;
}

void guardarTexto(std::span<char> destino, const QPlainTextEdit &memo, int limite)
{
    std::ranges::fill(destino, '\0');
    CopiarAnsiN(destino, memo.toPlainText().replace(u'\n', QStringLiteral("\r\n")), limite);
}

QLabel *etiqueta(QWidget *padre, const char *nombre, const char *texto)
{
    auto *l = new QLabel(fromCp1252(QByteArrayView(texto)), padre);
    l->setObjectName(QLatin1String(nombre));
    return l;
}

} // namespace

void TMarcoSoluc::crearPaginaComentarios()
{
    QWidget *pagina = PageControl->findChild<QWidget *>(QStringLiteral("TabComent"));
    auto *columnaPagina = new QVBoxLayout(pagina);
    columnaPagina->setContentsMargins(0, 0, 0, 0);
    auto *desplazable = new QScrollArea(pagina);
    desplazable->setObjectName(QStringLiteral("ScrollBoxComent"));
    desplazable->setWidgetResizable(true);
    columnaPagina->addWidget(desplazable);
    auto *contenido = new QWidget(desplazable);
    desplazable->setWidget(contenido);
    auto *columna = new QVBoxLayout(contenido);

    columna->addWidget(etiqueta(contenido, "LComentSoluc", "Comentarios privados a toda la soluci\xF3n"));
    MemoComent = new MemoLimitado(contenido, LimiteComentSoluc);
    MemoComent->setObjectName(QStringLiteral("MemoComent"));
    MemoComent->setLineWrapMode(QPlainTextEdit::NoWrap);
    MemoComent->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemoComent->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    columna->addWidget(MemoComent, 2);

    columna->addWidget(etiqueta(contenido, "LComentHor",
                                "Comentarios individuales a un horario (pueden aparecer al imprimir)"));
    MemoComentIndiv = new MemoLimitado(contenido, LimiteComentIndiv);
    MemoComentIndiv->setObjectName(QStringLiteral("MemoComentIndiv"));
    columna->addWidget(MemoComentIndiv, 1);

    auto *fila = new QHBoxLayout;
    fila->addWidget(etiqueta(contenido, "LAplicar", "Aplicar a:"));
    EdAplicar = new QLineEdit(contenido);
    EdAplicar->setObjectName(QStringLiteral("EdAplicar"));
    fila->addWidget(EdAplicar);
    fila->addStretch(1);
    columna->addLayout(fila);
}

void TMarcoSoluc::TabComentShow()
{
    ocultarLaterales();
    // Each pass keeps one comment record per entity.
    for (const std::vector<Entidad> *tabla : {&Profes, &Grupos, &Aulas})
        for (int i = 0; i < cuenta(tabla); ++i)
            LeerComentario(*tabla, i);
    MemoComent->setPlainText(textoDeMemo(fieldBytes(ComentarioSoluc[0])));
    const bool conTitular = TablaEntidad && IndiceEntidad >= 0 && IndiceEntidad < cuenta(TablaEntidad);
    if (!conTitular || !LeerComentario(*TablaEntidad, IndiceEntidad))
        std::ranges::fill(ComentarioIntercambio, '\0');
    MemoComentIndiv->setPlainText(textoDeMemo(fieldBytes(ComentarioIntercambio)));
    EdAplicar->setText(conTitular ? fieldText((*TablaEntidad)[std::size_t(IndiceEntidad)].ABREV) : QString());
    ocultarLaterales();
}

void TMarcoSoluc::TabComentExit()
{
    guardarTexto(ComentarioSoluc[0], *MemoComent, LimiteComentSoluc);
    guardarTexto(ComentarioIntercambio, *MemoComentIndiv, LimiteComentIndiv);
    char patron[TamPatron] = {};
    CopiarAnsiN(patron, EdAplicar->text(), TamPatron);
    if (!TablaEntidad)
        return;
    for (int i = 0; i < cuenta(TablaEntidad); ++i)
        if (CoincideComodin(patron, fieldBytes((*TablaEntidad)[std::size_t(i)].ABREV), false))
            GuardarComentario(*TablaEntidad, i);
}
