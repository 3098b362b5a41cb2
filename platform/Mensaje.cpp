/*
 * Decodes Windows-1252 text into a ShownMessage, hands it to one presenter function shared by the
 * whole process and returns that function's button code. ScriptedMessages puts itself in as the
 * presenter, answers from its queue and notes mismatches. Each one restores the presenter it
 * found, so nested ones must end in reverse order of creation.
 */
#include "platform/Mensaje.h"

#include "platform/Cp1252.h"

#include <QDebug>

#include <utility>

namespace {

MessagePresenter &presenter()
{
    static MessagePresenter installed;
    return installed;
}

bool offers(unsigned flags, int button)
{
    // Masking drops the icon: MB_YESNO | MB_ICONQUESTION is 0x24, which leaves 0x04, so IDYES
    // passes and IDOK does not. A button set not listed accepts every answer.
    switch (flags & MB_TYPEMASK) {
    case MB_OK:
        return button == IDOK;
    case MB_OKCANCEL:
        return button == IDOK || button == IDCANCEL;
    case MB_YESNO:
        return button == IDYES || button == IDNO;
    case MB_YESNOCANCEL:
        return button == IDYES || button == IDNO || button == IDCANCEL;
    default:
        return true;
    }
}

} // namespace

MessagePresenter setMessagePresenter(MessagePresenter replacement)
{
    return std::exchange(presenter(), std::move(replacement));
}

int Mensaje(QByteArrayView text, QByteArrayView caption, unsigned flags)
{
    const ShownMessage message{fromCp1252(text), fromCp1252(caption), flags};
    if (!presenter()) {
        qWarning().noquote() << "Message with no presenter:" << message.caption << "-" << message.text;
        return 0;
    }
    return presenter()(message);
}

ScriptedMessages::ScriptedMessages()
    : m_replaced(setMessagePresenter([this](const ShownMessage &m) { return present(m); }))
{
}

ScriptedMessages::~ScriptedMessages()
{
    setMessagePresenter(std::move(m_replaced));
}

void ScriptedMessages::answer(int button)
{
    m_answers.push_back(button);
}

QStringList ScriptedMessages::problems() const
{
    QStringList all = m_problems;
    for (const int button : m_answers)
        all << QStringLiteral("answer %1 never used").arg(button);
    return all;
}

int ScriptedMessages::present(const ShownMessage &message)
{
    m_shown.push_back(message);
    if (m_answers.empty()) {
        m_problems << QStringLiteral("no answer for \"%1\"").arg(message.text);
        return 0;
    }
    const int button = m_answers.front();
    m_answers.pop_front();
    // An answer the box does not offer is noted but still used up and returned, so the later
    // answers keep their places in the queue.
    if (!offers(message.flags, button))
        m_problems << QStringLiteral("answer %1 not offered by \"%2\"").arg(button).arg(message.text);
    return button;
}
