#include "imports/korva/tail_readers.h"

#include "imports/korva/container.h"

FormatTraits traitsOf(const Container& container)
{
    FormatTraits traits;
    const bool mp4 = container.isFormat("mov");
    const bool matroska = container.isFormat("matroska");
    traits.timesCounted = container.timesCounted() && !container.isFormat("ogg");
    traits.listsEveryPacket = mp4;
    traits.tracksInRuns = mp4;
    traits.walksBackFromEnd = container.isFormat("flv");
    traits.clustersFoundFromEnd = matroska;
    traits.filmLength = mp4        ? FormatTraits::FilmLength::own
                        : matroska ? FormatTraits::FilmLength::givenToStreams
                                   : FormatTraits::FilmLength::none;
    return traits;
}

std::vector<TailReader> tailReadersFor(const FormatTraits& format, bool seekable,
                                       bool countedPacketsCut)
{
    if (countedPacketsCut)
        return {};
    // A file that cannot be sought is read on from where it is.
    std::vector<TailReader> readers;
    if (seekable && format.timesCounted)
        readers.push_back(TailReader::countedBytes);
    if (seekable && format.walksBackFromEnd)
        readers.push_back(TailReader::tagsFromEnd);
    if (seekable && format.tracksInRuns) {
        readers.push_back(TailReader::tracksOneByOne);
        return readers;
    }
    if (seekable && format.clustersFoundFromEnd)
        readers.push_back(TailReader::lastClusters);
    readers.push_back(TailReader::packetsFromSeek);
    return readers;
}
