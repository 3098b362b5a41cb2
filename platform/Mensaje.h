#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <vector>

// The Windows message-box flags and results the program passes around.
inline constexpr unsigned MB_OK = 0x00;
inline constexpr unsigned MB_OKCANCEL = 0x01;
inline constexpr unsigned MB_YESNOCANCEL = 0x03;
inline constexpr unsigned MB_YESNO = 0x04;
inline constexpr unsigned MB_ICONSTOP = 0x10;
inline constexpr unsigned MB_ICONERROR = MB_ICONSTOP;
inline constexpr unsigned MB_ICONQUESTION = 0x20;
inline constexpr unsigned MB_ICONEXCLAMATION = 0x30;
inline constexpr unsigned MB_ICONWARNING = MB_ICONEXCLAMATION;
inline constexpr unsigned MB_ICONINFORMATION = 0x40;
inline constexpr unsigned MB_TYPEMASK = 0x0F;
inline constexpr unsigned MB_ICONMASK = 0xF0;

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

struct ShownMessage
{
    QString text;
    QString caption;
    unsigned flags;
};

// Shows a message and answers the button pressed.
using MessagePresenter = std::function<int(const ShownMessage &)>;

// Installs the presenter Mensaje uses and returns the one it replaces. With
// none installed a message is only logged as a warning and answered with 0,
// as a message box that could not be shown.
MessagePresenter setMessagePresenter(MessagePresenter presenter);

// The application's message box: text and caption are Windows-1252 bytes,
// flags the Windows ones (buttons | icon); answers IDOK, IDCANCEL, IDYES or
// IDNO.
int Mensaje(QByteArrayView text, QByteArrayView caption, unsigned flags);

// For tests: while it lives, Mensaje answers from a queue of answers given in
// advance and logs every message shown. A message with no answer left, an
// answer the box does not offer, and an answer never used are problems.
class ScriptedMessages
{
public:
    ScriptedMessages();
    ~ScriptedMessages(); // restores the presenter it replaced
    ScriptedMessages(const ScriptedMessages &) = delete;
    ScriptedMessages &operator=(const ScriptedMessages &) = delete;

    void answer(int button);
    const std::vector<ShownMessage> &shown() const { return m_shown; }
    QStringList problems() const;

private:
    int present(const ShownMessage &message);

    MessagePresenter m_replaced;
    std::deque<int> m_answers;
    std::vector<ShownMessage> m_shown;
    QStringList m_problems;
};
