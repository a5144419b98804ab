// Runs in every frame of a web page, in a world of its own. It reports the frame's main video and
// pauses every video on request. It knows no particular site.
(() => {
    const kLeastWidth = 280;
    const encrypted = new WeakSet();

    const area = video => video.clientWidth * video.clientHeight;

    // A small player is a thumbnail, and a silent one that loops is decoration.
    const isWatched = video => !video.paused && video.readyState > 0
        && video.clientWidth >= kLeastWidth && !(video.muted && video.loop);

    function mainVideo() {
        const videos = [...document.querySelectorAll('video')].sort((a, b) => area(b) - area(a));
        return videos.find(isWatched) ?? videos[0];
    }

    function describedDuration() {
        const tag = document.querySelector('meta[property$="video:duration"]');
        return Number(tag?.content) || null;
    }

    function report() {
        const video = mainVideo();
        if (!video)
            return;
        vlPost(JSON.stringify({
            playing: isWatched(video),
            encrypted: encrypted.has(video) || Boolean(video.mediaKeys),
            source: video.currentSrc || video.src,
            sources: [...video.querySelectorAll('source')].map(source => source.src),
            duration: video.duration,
            infoDuration: describedDuration(),
            frame: location.href,
            tracks: [...video.querySelectorAll('track')]
                .filter(track => track.kind === 'subtitles' || track.kind === 'captions')
                .map(track => ({
                    url: track.src,
                    language: track.srclang,
                    label: track.label,
                    default: track.default,
                })),
        }));
    }

    addEventListener('encrypted', event => encrypted.add(event.target), true);
    addEventListener('playing', report, true);
    addEventListener('message', event => {
        if (event.data !== 'vantrel-pause')
            return;
        document.querySelectorAll('video, audio').forEach(media => media.pause());
        for (let i = 0; i < frames.length; ++i)
            frames[i].postMessage(event.data, '*');
    });
    setInterval(report, 2000);
})();
