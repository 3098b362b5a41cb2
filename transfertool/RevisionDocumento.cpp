/*
 * Checks run in two stages over one document. The GrupoLeido check comes first and notes in m_modo
 * which records of the group count; the ReferenciaLeida check then compares codes among those
 * records alone. Record lists and code sets are built on first need and kept in hashes keyed by
 * seq, so later checks of the same group reuse them. A failed check leaves by throwing through
 * rechazar.
 */
#include "transfertool/RevisionDocumento.h"

#include "platform/Cp1252.h"
#include "transfertool/Clipper.h"
#include "transfertool/ErrorEntrada.h"

namespace {

[[noreturn]] void rechazar(const QString &motivo)
{
    throw ErrorEntrada(motivo + QStringLiteral("\nNo se ha cambiado ninguna tabla."));
}

QString registro(const char *seq, std::size_t indice)
{
    return QStringLiteral("El registro %1 del grupo %2").arg(indice + 1).arg(QLatin1String(seq));
}

int cuantosDatos(pugi::xml_node registro)
{
    int n = 0;
    for (pugi::xml_node dato = registro.child("dato"); dato; dato = dato.next_sibling("dato"))
        ++n;
    return n;
}

QByteArray codigo(pugi::xml_node registro, int valor)
{
    // Trimmed first and cut afterwards, so leading blanks take none of the 10 characters: "
    // ABCDEFGHIJKL" gives "ABCDEFGHIJ".
    return Left(AllTrim(DocumentoXml::valor(registro, valor)), 10);
}

} // namespace

bool RevisionDocumento::leido(pugi::xml_node registro, GrupoLeido::Registros registros)
{
    return registros == GrupoLeido::Registros::Todos || cuantosDatos(registro) >= 2;
}

const std::vector<pugi::xml_node> *RevisionDocumento::registros(const char *seq)
{
    auto it = m_registros.find(seq);
    if (it == m_registros.end()) {
        const QByteArray grupo = QByteArray("/SERVICIO/BLOQUE_DATOS/grupo_datos[@seq=\"") + seq + "\"]";
        // An empty list of records would not tell an empty group from a missing one, so the group
        // element itself is selected first.
        if (m_documento.seleccionar(grupo.constData()).empty())
            return nullptr;
        it = m_registros.insert(seq, m_documento.registros(seq));
    }
    // Points into m_registros: do not keep it past the next insertion there, since a QHash may
    // move its values when it grows.
    return &*it;
}

void RevisionDocumento::revisar(const GrupoLeido &grupo)
{
    const std::vector<pugi::xml_node> *registros = this->registros(grupo.seq);
    if (!registros)
        rechazar(QStringLiteral("Al documento le falta el grupo %1.").arg(QLatin1String(grupo.seq)));
    if (grupo.alMenosUnRegistro && registros->empty())
        rechazar(QStringLiteral("El grupo %1 del documento no tiene ning\u00fan registro.").arg(QLatin1String(grupo.seq)));
    m_modo.insert(grupo.seq, grupo.registros);
    for (std::size_t i = 0; i < registros->size(); ++i) {
        const int datos = cuantosDatos((*registros)[i]);
        if (leido((*registros)[i], grupo.registros) && datos < grupo.valores)
            rechazar(QStringLiteral("%1 tiene %2 datos y necesita %3.")
                         .arg(registro(grupo.seq, i))
                         .arg(datos)
                         .arg(grupo.valores));
    }
}

const QSet<QByteArray> &RevisionDocumento::codigos(const char *seq)
{
    auto it = m_codigos.find(seq);
    if (it == m_codigos.end()) {
        QSet<QByteArray> conocidos;
        const GrupoLeido::Registros modo = m_modo.value(seq);
        for (pugi::xml_node r : *registros(seq))
            if (leido(r, modo))
                conocidos.insert(codigo(r, 0));
        it = m_codigos.insert(seq, conocidos);
    }
    return *it;
}

void RevisionDocumento::revisar(const ReferenciaLeida &referencia)
{
    const QSet<QByteArray> &conocidos = codigos(referencia.destino);
    // Both groups must have passed revisar(GrupoLeido) before this: the pointer is not tested for
    // null here, and without an entry in m_modo the mode falls back to ConDosValores.
    const std::vector<pugi::xml_node> &registros = *this->registros(referencia.seq);
    const GrupoLeido::Registros modo = m_modo.value(referencia.seq);
    for (std::size_t i = 0; i < registros.size(); ++i) {
        if (!leido(registros[i], modo))
            continue;
        const QByteArray nombrado = codigo(registros[i], referencia.valor);
        if (!conocidos.contains(nombrado))
            rechazar(QStringLiteral("%1 se refiere a \"%2\", que no est\u00e1 en el grupo %3.")
                         .arg(registro(referencia.seq, i), fromCp1252(nombrado), QLatin1String(referencia.destino)));
    }
}
