#pragma once

#include "vl_storage/media_ref_repository.h"
#include "vl_storage/progress_repository.h"
#include "vl_storage/settings_repository.h"
#include "vl_storage/subtitle_repository.h"
#include "vl_storage/vl_database.h"
#include "vl_storage/vocabulary_repository.h"

namespace vl {

// The learner's data, in one database. An operation of a repository starts when it is called and
// runs in the order called; it fails with a StorageFailure.
class SqliteLocalStorage {
public:
    static constexpr const char* kFileName = "vantrel.sqlite";

    static Task<Result<std::unique_ptr<SqliteLocalStorage>>> openAt(QString directory);

    // Closes the database once the operations already called have run.
    Future<Result<>> close();

    SqliteMediaRefRepository& mediaRefs() { return mediaRefs_; }
    SqliteSubtitleRepository& subtitles() { return subtitles_; }
    SqliteVocabularyRepository& vocabulary() { return vocabulary_; }
    SqlitePlaybackProgressRepository& progress() { return progress_; }
    SqliteSettingsRepository& settings() { return settings_; }

private:
    explicit SqliteLocalStorage(QString file) : database_(std::move(file)) {}

    VlDatabase database_;
    SqliteMediaRefRepository mediaRefs_{database_};
    SqliteSubtitleRepository subtitles_{database_};
    SqliteVocabularyRepository vocabulary_{database_};
    SqlitePlaybackProgressRepository progress_{database_};
    SqliteSettingsRepository settings_{database_};
};

}  // namespace vl
