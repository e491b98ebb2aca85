#pragma once

// Answers the modal message boxes a dialog opens, as a user would, and keeps
// what each box showed. Create it before the action that opens boxes; each
// box gets the next answer of the queue; when the queue is empty, Ok (or,
// with Fallback::DefaultButton, the box's default button; a box without one
// is closed).

#include <QAbstractButton>
#include <QApplication>
#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPushButton>
#include <QTimer>

class BoxWatcher : public QObject
{
public:
    struct Seen {
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString text;
        QString informative;
        QStringList buttons;      // button labels
        QString defaultButton;    // label of the default button
        bool okIsDefault = false; // Ok is the only button, and the default one
    };
    enum class Fallback { Ok, DefaultButton };

    explicit BoxWatcher(QList<QMessageBox::StandardButton> answers = {}, Fallback fallback = Fallback::Ok)
        : m_answers(std::move(answers))
        , m_fallback(fallback)
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
        m_timer.start();
    }

    QList<Seen> seen;

    QStringList texts() const
    {
        QStringList list;
        for (const Seen &box : seen)
            list.append(box.text);
        return list;
    }

private:
    void poll()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // A box is answered once; a later box may reuse the same address.
        if (!box || !box->isVisible() || box->property("boxWatcherSeen").toBool())
            return;
        box->setProperty("boxWatcherSeen", true);
        Seen s;
        s.icon = box->icon();
        s.text = box->text();
        s.informative = box->informativeText();
        for (QAbstractButton *button : box->buttons())
            s.buttons.append(button->text());
        if (box->defaultButton())
            s.defaultButton = box->defaultButton()->text();
        QAbstractButton *ok = box->button(QMessageBox::Ok);
        s.okIsDefault = ok && box->defaultButton() == ok && box->buttons().size() == 1;
        seen.append(s);
        QAbstractButton *button = nullptr;
        if (!m_answers.isEmpty())
            button = box->button(m_answers.takeFirst());
        else if (m_fallback == Fallback::DefaultButton)
            button = box->defaultButton();
        else
            button = ok;
        if (button)
            button->click();
        else
            box->reject();
    }

    QList<QMessageBox::StandardButton> m_answers;
    Fallback m_fallback;
    QTimer m_timer;
};
