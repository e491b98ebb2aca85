#pragma once

// Answers the modal message boxes a dialog opens, as a user would, and keeps
// what each box showed. Create it before the action that opens boxes; each
// box gets the next answer of the queue (Ok when the queue is empty).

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
        QStringList buttons;     // button labels
        QString defaultButton;   // label of the default button
    };

    explicit BoxWatcher(QList<QMessageBox::StandardButton> answers = {})
        : m_answers(std::move(answers))
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
        m_timer.start();
    }

    QList<Seen> seen;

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
        seen.append(s);
        const QMessageBox::StandardButton answer = m_answers.isEmpty() ? QMessageBox::Ok : m_answers.takeFirst();
        QAbstractButton *button = box->button(answer);
        if (button)
            button->click();
        else
            box->reject();
    }

    QList<QMessageBox::StandardButton> m_answers;
    QTimer m_timer;
};
