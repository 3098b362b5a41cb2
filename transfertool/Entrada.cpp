#include "transfertool/Entrada.h"

#include "platform/Conversion.h"
#include "platform/Cp1252.h"
#include "platform/FileError.h"
#include "platform/Paths.h"
#include "platform/dbase/Database.h"
#include "platform/dbase/Table.h"
#include "transfertool/Clipper.h"
#include "transfertool/Cursos.h"
#include "transfertool/DialogoModal.h"
#include "transfertool/Plantihoras.h"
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
    ejecutar({&Entrada::ImportarPeriodos, &Entrada::ImportarCursos, &Entrada::ImportarTramos, &Entrada::ImportarCatalogos});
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
    m_bytes = original.readAll();
    escribirCopia(ruta, m_bytes);
    m_documento = DocumentoXml::cargar(m_bytes);
    {
        RelojDeArena reloj;
        for (const Paso &paso : pasos) {
            paso(*this);
            if (m_salidaForzada)
                break;
        }
    }
    if (m_salidaForzada) {
        m_form.close();
        return;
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

void Entrada::ImportarCursos()
{
    {
        CrearTablaIntercambio(carpeta(), QStringLiteral("CURSOST"));
        dbase::Table cursos(CarpetaIntercambio, QStringLiteral("CURSOST.DBF"));
        cursos.open();
        for (pugi::xml_node registro : m_documento->registros("CURSOS_DEL_CENTRO")) {
            if (DocumentoXml::datos(registro).size() < 2)
                continue;
            cursos.append();
            cursos.fieldByName("CLAVE").setBytes(AllTrim(DocumentoXml::valor(registro, 0)));
            cursos.fieldByName("ESTUD").setBytes(AllTrim(DocumentoXml::valor(registro, 1)));
            cursos.post();
        }
    }
    // A new dialog for as long as some course lacks its level or course.
    for (;;) {
        TControlCursos dialogo(m_form);
        EjecutarDialogo(dialogo);
        dialogo.relanzarError();
        if (dialogo.result) {
            m_form.result = true;
            continue;
        }
        m_salidaForzada = dialogo.result2 == QLatin1String("fuera");
        return;
    }
}

namespace {

// Minutes after midnight as a time of day: 510 gives 08:30.
QByteArray horaDelDia(int minutos)
{
    return QByteArray::number(minutos / 60).rightJustified(2, '0') + ':'
         + QByteArray::number(minutos % 60).rightJustified(2, '0');
}

// Frame codes compare on their first 10 characters.
QByteArray codigoMarco(QByteArrayView texto)
{
    return Left(AllTrim(texto), 10);
}

struct Tramo
{
    QByteArray codigo, nombre, marco;
    int desde = 0, hasta = 0;
};

} // namespace

QByteArray Entrada::elegirMarcos(const std::vector<pugi::xml_node> &jornadas)
{
    if (jornadas.size() < 2)
        return AllTrim(DocumentoXml::valor(jornadas.front(), 0));
    // The dialog reads the chosen file itself; it must still be the one the
    // working copy was made from.
    QFile archivo(nativePath(m_form.filenameXML));
    if (!archivo.open(QIODevice::ReadOnly))
        throw XmlError(QStringLiteral("%1: %2").arg(m_form.filenameXML, archivo.errorString()), 0);
    const QByteArray bytes = archivo.readAll();
    if (bytes != m_bytes)
        throw XmlError(QStringLiteral("%1 changed after its working copy was made").arg(m_form.filenameXML), 0);
    const std::unique_ptr<DocumentoXml> documento = DocumentoXml::cargar(bytes);
    for (;;) {
        TPlantillas dialogo(m_form, *documento);
        EjecutarDialogo(dialogo);
        dialogo.relanzarError();
        if (dialogo.resultMH)
            return dialogo.resultado;
        m_form.result = true;
    }
}

void Entrada::ImportarTramos()
{
    const std::vector<pugi::xml_node> jornadas = m_documento->registros("JORNADAS_ESCOLARES");
    if (jornadas.empty())
        throw XmlError(QStringLiteral("the document has no JORNADAS_ESCOLARES record"), 0);
    const QByteArray elegido = elegirMarcos(jornadas);
    const QByteArray marco1 = codigoMarco(elegido.left(10));
    const QByteArray marco2 = elegido.size() == 20 ? codigoMarco(elegido.mid(10)) : QByteArray();

    // Everything is read and converted before the table goes: an error
    // leaves the earlier DIASHORAST whole.
    std::vector<Tramo> tramos;
    for (pugi::xml_node registro : m_documento->registros("TRAMOS_HORARIOS")) {
        const QByteArray marco = codigoMarco(DocumentoXml::valor(registro, 4));
        if (marco.isEmpty() || (marco != marco1 && (marco2.isEmpty() || marco != marco2)))
            continue;
        tramos.push_back({AllTrim(DocumentoXml::valor(registro, 0)), AllTrim(DocumentoXml::valor(registro, 1)), marco,
                          StrToInt(fromCp1252(AllTrim(DocumentoXml::valor(registro, 2)))),
                          StrToInt(fromCp1252(AllTrim(DocumentoXml::valor(registro, 3))))});
    }

    // The frame whose first slot starts earlier is Zentowin's frame "0"; on
    // equal starts the one chosen first.
    const auto primerInicio = [&](const QByteArray &marco, int ninguno) {
        for (const Tramo &t : tramos)
            if (t.marco == marco)
                return t.desde;
        return ninguno;
    };
    const bool primeroAntes = primerInicio(marco1, 0) <= primerInicio(marco2, 24 * 60);
    const QByteArray digito1 = primeroAntes ? "0" : "1";
    const QByteArray digito2 = primeroAntes ? "1" : "0";

    CrearTablaIntercambio(carpeta(), QStringLiteral("DIASHORAST"));
    dbase::Table tabla(CarpetaIntercambio, QStringLiteral("DIASHORAST.DBF"));
    tabla.open();
    for (int dia = 1; dia <= 7; ++dia) {
        int cuenta1 = 0, cuenta2 = 0;
        for (const Tramo &t : tramos) {
            const bool primero = t.marco == marco1;
            const int hora = primero ? ++cuenta1 : ++cuenta2;
            tabla.append();
            tabla.fieldByName("DIHO").setBytes(QByteArray::number(dia) + QByteArray::number(hora));
            tabla.fieldByName("CODDIHO").setBytes(t.codigo);
            tabla.fieldByName("DIA").setBytes(QByteArray::number(dia));
            tabla.fieldByName("HORA").setBytes(QByteArray::number(hora));
            tabla.fieldByName("TEXTOHOR").setBytes(t.nombre);
            tabla.fieldByName("HORADESDE").setBytes(horaDelDia(t.desde));
            tabla.fieldByName("HORAHASTA").setBytes(horaDelDia(t.hasta));
            tabla.fieldByName("MINUTOS").setBytes(QByteArray::number(t.hasta - t.desde));
            tabla.fieldByName("MARCO").setBytes(primero ? digito1 : digito2);
            tabla.fieldByName("MARCOXML").setBytes(t.marco);
            tabla.post();
        }
    }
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
