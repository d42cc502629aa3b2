// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The yes/no prompt.

#include <QDialog>
#include <QString>

namespace kestrova {

class Host;

enum class YesNoQuestion {
    ContinuePrintout,
    PrintInColour,
    SaveDatabase,  // `text` is the database title
    DeleteRecord,  // `text` is the record
};
enum class YesNoAnswer { Yes, No, Closed }; // closed: the window was closed without either button

YesNoAnswer AskYesNo(Host& host, YesNoQuestion question, const QString& text = {});

// The text of a question.
QString YesNoQuestionText(YesNoQuestion question, const QString& text);

// The prompt window (window name "AllYesNo").
class YesNoPrompt : public QDialog {
    Q_OBJECT
public:
    YesNoPrompt(Host& host, const QString& question);
    YesNoAnswer answer() const { return answer_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    Host& host_;
    YesNoAnswer answer_ = YesNoAnswer::Closed;
};

} // namespace kestrova
