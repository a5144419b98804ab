/*
 * Derives the places of the program's data from one root by joining strings, without touching the
 * disk, so a change to a parent folder moves all that lies below it.
 */
#pragma once

#include <QString>

namespace vl {

// The data root and everything below it. Naming a folder does not create it.
struct AppPaths {
    QString root;  // holds the database

    // "/home/me/Documents" gives the root "/home/me/Documents/Vantrel", and thumbnails() then
    // gives "/home/me/Documents/Vantrel/cache/previews". The folder is passed without a trailing
    // slash, as one is added here.
    static AppPaths inDocuments(const QString& documentsFolder)
    {
        return {documentsFolder + "/Vantrel"};
    }

    QString cacheDirectory() const { return root + "/cache"; }
    QString thumbnails() const { return cacheDirectory() + "/previews"; }
    QString mediaCache() const { return cacheDirectory() + "/media"; }
    QString pronunciation() const { return cacheDirectory() + "/pronunciation"; }
    QString recentCovers() const { return cacheDirectory() + "/covers"; }
    QString vocabularyThumbs() const { return cacheDirectory() + "/vocab-thumbs"; }

    // The dictionary installers are given this folder, while the speech services get the models
    // folder below it.
    QString assetsDirectory() const { return root + "/assets"; }
    QString modelsDirectory() const { return assetsDirectory() + "/models"; }
    QString dictionaryDirectory() const { return assetsDirectory() + "/dict"; }

    QString downloadsDirectory() const { return root + "/downloads"; }
    QString torrentsDirectory() const { return downloadsDirectory() + "/torrents"; }

    QString updatesDirectory() const { return root + "/updates"; }
    QString vocabularyAudio() const { return root + "/vocab-audio"; }
    QString webStorage() const { return root + "/web"; }
    QString reportLog() const { return root + "/reports.log"; }
};

}  // namespace vl
