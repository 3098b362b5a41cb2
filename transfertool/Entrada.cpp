#include "transfertool/Entrada.h"

#include "platform/Conversion.h"
#include "platform/Cp1252.h"
#include "platform/FileError.h"
#include "platform/Paths.h"
#include "platform/dbase/Database.h"
#include "platform/dbase/Table.h"
#include "transfertool/Clipper.h"
#include "transfertool/TablasIntercambio.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

const QString CarpetaIntercambio = QStringLiteral("C:\\ZTEMP");

// The hourglass while the steps run, the normal pointer on every way out.
class RelojDeArena
{
public:
    RelojDeArena() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~RelojDeArena() { QApplication::restoreOverrideCursor(); }
    RelojDeArena(const RelojDeArena &) = delete;
    RelojDeArena &operator=(const RelojDeArena &) = delete;
};

dbase::Database &carpeta()
{
    return dbase::Database::get(CarpetaIntercambio);
}

// The working copy beside the chosen file, with the original's bytes; an
// earlier copy is replaced only by a complete one.
void escribirCopia(const QString &ruta, const QByteArray &bytes)
{
    const QString copia = ruta + QStringLiteral("-copia");
    QSaveFile file(copia);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw FileError(copia, file.errorString());
}

} // namespace

Entrada::Entrada(TMForm &form) : m_form(form)
{
}

void Entrada::BExportarClick()
{
    ejecutar({&Entrada::ImportarPeriodos, &Entrada::ImportarCatalogos});
}

void Entrada::ejecutar(const QList<Paso> &pasos)
{
    if (const std::optional<QString> elegido = m_form.OpenDialogXML())
        m_form.filenameXML = *elegido;
    const QString ruta = nativePath(m_form.filenameXML);
    if (m_form.filenameXML.isEmpty() || !QFileInfo(ruta).isFile()) {
        m_form.ArchivoNoExiste();
        return;
    }
    QFile original(ruta);
    if (!original.open(QIODevice::ReadOnly))
        throw FileError(ruta, original.errorString());
    const QByteArray bytes = original.readAll();
    escribirCopia(ruta, bytes);
    m_documento = DocumentoXml::cargar(bytes);
    {
        RelojDeArena reloj;
        for (const Paso &paso : pasos)
            paso(*this);
    }
    m_form.FinalizarTransferencia();
}

void Entrada::ImportarPeriodos()
{
    CrearTablaIntercambio(carpeta(), QStringLiteral("PERIODOS"));
    dbase::Table periodos(CarpetaIntercambio, QStringLiteral("PERIODOS.DBF"));
    periodos.open();
    QByteArray inicio, fin;
    bool anadida = false;
    const std::vector<pugi::xml_node> grupos = m_documento->seleccionar("/SERVICIO/BLOQUE_DATOS/grupo_datos");
    for (std::size_t g = 0; g < std::min<std::size_t>(grupos.size(), 2); ++g) {
        if (DocumentoXml::datos(grupos[g]).size() < 2)
            continue;
        periodos.append();
        periodos.fieldByName("CURSOANNO").setBytes(AllTrim(DocumentoXml::valor(grupos[g], 0)));
        inicio = AllTrim(DocumentoXml::valor(grupos[g], 1));
        fin = AllTrim(DocumentoXml::valor(grupos[g], 2));
        periodos.fieldByName("F_INICIO").setBytes(inicio);
        periodos.fieldByName("F_FIN").setBytes(fin);
        periodos.post();
        anadida = true;
    }
    if (inicio.isEmpty() || fin.isEmpty()) {
        const std::vector<pugi::xml_node> jornadas = m_documento->registros("JORNADAS_ESCOLARES");
        if (!jornadas.empty() && DocumentoXml::datos(jornadas.front()).size() > 1) {
            inicio = AllTrim(DocumentoXml::valor(jornadas.front(), 2));
            fin = AllTrim(DocumentoXml::valor(jornadas.front(), 3));
        }
    }
    // The dates go into the row appended last; a document without any gets
    // one with an empty year, so that the dates are kept all the same.
    if (anadida) {
        periodos.last();
        periodos.edit();
    } else {
        periodos.append();
    }
    periodos.fieldByName("F_INICIO").setBytes(inicio);
    periodos.fieldByName("F_FIN").setBytes(fin);
    periodos.post();
}

void Entrada::ImportarCatalogos()
{
    BorrarTablaIntercambio(carpeta(), QStringLiteral("ORIGENES_C"));
    const std::vector<pugi::xml_node> origenes = m_documento->registros("ORIGENES");
    if (origenes.empty())
        return;
    llenarTabla(QStringLiteral("ORIGENES_C"), origenes);
    llenarTabla(QStringLiteral("NIVELES_C"), m_documento->registros("NIVELES"));
    llenarTabla(QStringLiteral("CUR_NIV_C"), m_documento->registros("CURSOS_NIVELES"));
    llenarTabla(QStringLiteral("AUTORIZA_C"), m_documento->registros("AUTORIZACIONES"));
}

void Entrada::llenarTabla(const QString &nombre, const std::vector<pugi::xml_node> &registros)
{
    CrearTablaIntercambio(carpeta(), nombre);
    dbase::Table tabla(CarpetaIntercambio, nombre + QStringLiteral(".DBF"));
    tabla.open();
    for (pugi::xml_node registro : registros) {
        if (DocumentoXml::datos(registro).size() < 2)
            continue;
        tabla.append();
        for (int i = 0; i < tabla.fieldCount(); ++i) {
            const QByteArray valor = AllTrim(DocumentoXml::valor(registro, i));
            dbase::Field &campo = tabla.field(i);
            if (campo.type() == dbase::FieldType::Numeric)
                campo.setInt(StrToInt(fromCp1252(valor)));
            else
                campo.setBytes(valor);
        }
        tabla.post();
    }
}

void TransferenciasRaices::Entrada(TMForm &form)
{
    ::Entrada(form).BExportarClick();
}

void TransferenciasRaices::Salida(TMForm &)
{
}
