#pragma once

// Saved states: complete copies of the document in hand beside it, named
// after it with the extensions .Z01 to .Z99 (found without regard to case),
// and the dialog "Estados anteriores" that lists, recovers and deletes them.

#include <QDateTime>
#include <QDialog>
#include <QString>

#include <vector>

class QListWidget;
class TMainForm;

struct EstadoGuardado
{
    int numero;         // 1..99
    QString ruta;       // the file as it is spelt in its folder
    QDateTime guardado; // its modification time
};

// The states of the document at rutaDocumento, in state order.
std::vector<EstadoGuardado> EstadosDe(const QString &rutaDocumento);

// The state number of nombreArchivo for the document named nombreDocumento
// (without extension): 1..99, or 0 when it is no state of it.
int NumeroEstado(const QString &nombreArchivo, const QString &nombreDocumento);

// Deletes state n of the document at rutaDocumento, or every state with -1.
void BorrarEstado(const QString &rutaDocumento, int n);

class TFormEstados : public QDialog
{
public:
    explicit TFormEstados(TMainForm &principal);

    void BRecuperarClick();
    void BBorrarClick();
    void BBorrartodosClick();

    QListWidget *ListBoxEstados;

private:
    // The number in the first two characters of the selected line; 0 for none.
    int numeroElegido() const;
    void FormCreate();

    TMainForm &m_principal;
};
