#pragma once

#include "vl_async/serial_queue.h"
#include "vl_core/result.h"

#include <QObject>

namespace vl {

class SqliteSettingsRepository;

// The two languages by which subtitles are chosen, as canonical codes.
class LanguagePreferences : public QObject {
    Q_OBJECT

public:
    explicit LanguagePreferences(SqliteSettingsRepository& settings);

    Task<> load();

    const QString& learningLanguage() const { return learning_; }
    const QString& userLanguage() const { return user_; }

    // A language that is not known, or cannot be stored, changes nothing.
    Future<Result<>> configureLearningLanguage(const QString& code);

    // A blank code follows the system's language again.
    Future<Result<>> configureUserLanguage(const QString& code);

signals:
    void changed();

private:
    Task<Result<>> store(QString key, QString code, QString* language);
    Task<Result<>> followSystem();

    SqliteSettingsRepository& settings_;
    QString learning_ = "en";
    QString user_;
    SerialQueue changes_;
};

}  // namespace vl
