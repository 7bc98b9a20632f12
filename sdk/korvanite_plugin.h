/*
 * Korvanite/2 plug-in interface. This header is all that a plug-in needs; it compiles as C11 and
 * as C++.
 *
 * A plug-in is an ELF shared object with a ".dll" name in its family's folder of the program
 * folder, which is also the current directory of the process:
 *
 *     imports/Imp*.dll    opens media files or generates clips
 *     exports/Exp*.dll    writes output files
 *     vidtrans/trn*.dll   transitions
 *     videofx/vfx*.dll    video effects
 *     vidpath/vpt*.dll    motion paths
 *     tyvorn.dll          the title generator
 *
 *     cc -shared -fPIC -I sdk invert.c -o program/videofx/vfxInvert.dll
 *
 * Define the entry points of your family as they are declared below. A library that lacks a
 * required one is passed over without a message. Once loaded it stays until the program ends.
 *
 * Threads. "Main thread" entry points may show windows. All others are called from any thread,
 * but, unless noted, never two at once for one library, so plain static state is safe. One library
 * serves many clips: the host hands over a clip's settings before every call that uses them.
 *
 * Values. Settings come from project files, so take any value without harm. Texts are UTF-8 and
 * zero-terminated. Times are whole milliseconds, truncated. Stored records are little-endian.
 */
#ifndef KORVANITE_PLUGIN_H
#define KORVANITE_PLUGIN_H

#include <assert.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define SQ_ENTRY __attribute__((visibility("default")))
#define SQ_PACKED __attribute__((packed))

/* ---- Pictures ---------------------------------------------------------------------------- */

/*
 * Four bytes a pixel: blue, green, red and a byte without meaning (255 as a rule). Row 0 is the top
 * row. Images belong to the host: write into them, never reallocate or keep them.
 */
typedef struct SQImage {
    uint8_t* pixels;
    uint32_t width;
    uint32_t height;
    uint32_t bytesPerRow;
} SQImage;

/* ---- Texts ------------------------------------------------------------------------------- */

enum { SQ_LANGUAGE_ENGLISH = 0, SQ_LANGUAGE_GERMAN = 1 };
enum { SQ_LOCALE_LOAD = -1, SQ_LOCALE_FREE = -2, SQ_LOCALE_TEXT_SIZE = 256 };

/*
 * The host's text service. A locale file lies in "locales/" and has lines of the form "12: text".
 *
 *     localeString(SQ_LOCALE_LOAD, name)   loads that file in place of the one loaded before
 *     localeString(id, buffer)             copies a text into buffer and returns buffer
 *     localeString(SQ_LOCALE_FREE, NULL)   frees the file
 *
 * The buffer holds SQ_LOCALE_TEXT_SIZE bytes, which the host never exceeds. Plug-ins share the one
 * loaded file, so load, look up and free within one entry point.
 */
typedef char* (*SQLocaleString)(int32_t idOrCommand, char* text);

/* ---- Every family ------------------------------------------------------------------------ */

enum { SQ_KIND_MEDIA_FILES = 1, SQ_KIND_GENERATOR = 2 };
enum { SQ_ICON_MOVIE = 0, SQ_ICON_ANIMATION = 1, SQ_ICON_SOUND = 2 };

enum {
    SQ_TRANSITION_3D = 1,
    SQ_TRANSITION_DISSOLVE,
    SQ_TRANSITION_IRIS,
    SQ_TRANSITION_PUSH,
    SQ_TRANSITION_SLIDE,
    SQ_TRANSITION_SPECIAL,
    SQ_TRANSITION_STRETCH,
    SQ_TRANSITION_WIPE,
    SQ_TRANSITION_ZOOM
};

enum {
    SQ_EFFECT_2D_WARP = 1,
    SQ_EFFECT_3D_WARP,
    SQ_EFFECT_COLOR,
    SQ_EFFECT_COLOR_ADJUST,
    SQ_EFFECT_FADE,
    SQ_EFFECT_PAINT,
    SQ_EFFECT_PERSPECTIVE,
    SQ_EFFECT_SPECIAL,
    SQ_EFFECT_STANDARD,
    SQ_EFFECT_WEATHER
};

enum { SQ_PATH_2D = 1, SQ_PATH_3D = 2 };
enum { SQ_DESCRIPTION_LINES = 8, SQ_DESCRIPTION_LINE_SIZE = 50 };

/* Owned by the plug-in; the host only reads it, also after the call has returned. */
typedef struct SQModuleInfo {
    int32_t reserved0;
    char name[160];
    int32_t kind; /* imports: SQ_KIND_* */
    int32_t reserved168[2];
    int32_t category; /* effects: SQ_EFFECT_*, paths: SQ_PATH_*, imports and exports: SQ_ICON_* */
    int32_t reserved180;
    /* Shown joined, with nothing between the lines, up to the first empty one. */
    char description[SQ_DESCRIPTION_LINES][SQ_DESCRIPTION_LINE_SIZE];
} SQModuleInfo;

/*
 * Required of all but the title generator; NULL says that the library is no module. localeString is
 * NULL while a transition, effect or path is being initialised, and the name given then is the one
 * that clips and lists show.
 */
SQ_ENTRY const SQModuleInfo* moduleInfo20(int32_t languageIndex, SQLocaleString localeString);

/*
 * Optional. The plug-in's bitmap of that number, or NULL; magenta (255, 0, 255) is transparent.
 * Owned by the plug-in and valid until the next call.
 */
SQ_ENTRY const SQImage* moduleBitmap(int32_t id);

/* ---- Settings of imports, effects and paths ---------------------------------------------- */

enum {
    SQ_ITEM_NUMBER = 1,
    SQ_ITEM_CHECK_BOX = 2, /* 0 or 1 */
    SQ_ITEM_RADIO = 3,     /* 0 or 1; one is chosen in each group */
    SQ_ITEM_LABEL = 4,
    SQ_ITEM_COLOR = 5,     /* 0x00RRGGBB */
    SQ_ITEM_DIRECTION = 6, /* 1 up, then clockwise to 8 up-left */
    SQ_ITEM_LIST = 8       /* index of the chosen entry */
};

enum {
    SQ_ITEM_STARTS_KEYBOARD_GROUP = 1 << 0,
    SQ_ITEM_DISABLES_DEPENDANTS = 1 << 1, /* while it is selected */
    SQ_ITEM_ENABLES_DEPENDANTS = 1 << 2,  /* while it is selected; tested first */
    SQ_ITEM_HAS_EXTRA_WORDS = 1 << 3,     /* effects: `extra` is stored with the value */
    SQ_ITEM_ASKS_PLUGIN = 1 << 4          /* effects: choosing this radio calls moduleGUI20 again */
};

enum {
    SQ_GROUP_STARTS_KEYBOARD_GROUP = 1 << 0,
    SQ_GROUP_HORIZONTAL = 1 << 1,
    SQ_GROUP_VERTICAL = 1 << 2 /* wins over SQ_GROUP_HORIZONTAL */
};

enum { SQ_LIST_ENTRY_SIZE = 40, SQ_EXTRA_WORDS = 10 };

typedef struct SQSettingsItem {
    int32_t id; /* unique among the items and groups, below 500 */
    int32_t type;
    uint32_t flags;
    int32_t value; /* written by the host */
    int32_t defaultValue;
    int32_t digits; /* width of a number's field */
    union {
        int32_t minimum;                           /* number */
        const char (*entries)[SQ_LIST_ENTRY_SIZE]; /* list; ended by an empty entry */
    };
    int32_t maximum;
    int32_t dependants[3]; /* ids of items or groups, 0 for none */
    char label[40];
    char help[30];
    struct SQSettingsItem* next;
    void* hostControl;
    void* hostLabel;
    int32_t hostOwnsSpin;
    int32_t reserved[2];
    int32_t extra[SQ_EXTRA_WORDS];
} SQSettingsItem;

typedef struct SQSettingsGroup {
    int32_t id;
    uint32_t flags;
    char caption[60];
    struct SQSettingsGroup* next;
    SQSettingsItem* firstItem;
    void* hostCanvas;
    int32_t hostLabelWidth;
} SQSettingsGroup;

/*
 * Owned by the plug-in. The host builds its controls from it and stores a clip's values in the
 * order of the lists, so add new items at the end. The host* fields are not the plug-in's to use.
 */
typedef struct SQSettingsDescription {
    char title[60];
    /* Optional file in the program folder with the starting values of a new clip: an int32 type
       and an int32 value for each item. */
    char settingsFile[30];
    SQSettingsGroup* firstGroup;
    /* Imports: the clip's fileWord. Effects: the id of the SQ_ITEM_ASKS_PLUGIN radio just chosen,
       else 0. Paths: 9 while the editor shows the end point, else 0. */
    int32_t hostWord;
} SQSettingsDescription;

/*
 * Optional. Returns the same description every time, or NULL for no settings; localeString may be
 * NULL. When an effect finds a radio's id in hostWord it may change other items' values in answer,
 * and the host shows them.
 */
SQ_ENTRY SQSettingsDescription* moduleGUI20(int32_t languageIndex, SQLocaleString localeString);

/* Optional. The host has written a clip's values into the description. */
SQ_ENTRY void setModuleGUIResult20(void);

/* ---- Imports ----------------------------------------------------------------------------- */

enum {
    SQ_MEDIA_STRETCHABLE = 1 << 0, /* a still or a generator: the clip may have any length */
    SQ_MEDIA_MOVIE = 1 << 1,
    SQ_MEDIA_SINGLE_FRAME = 1 << 2, /* every time gives the same picture */
    SQ_MEDIA_SOUND = 1 << 3
};

/* The player's picture. draw stretches the image over it and may be called from any thread. */
typedef struct SQPlayerCanvas {
    void* context;
    void (*draw)(void* context, const SQImage* picture);
} SQPlayerCanvas;

/* One for each open file. Owned by the host, zeroed before importOpen; its address stays put. */
typedef struct SQImportInfo {
    char firstText[40]; /* two lines about the format, for the clip information */
    char secondText[40];
    int32_t hasVideo;
    int32_t width;
    int32_t height;
    int32_t depth;    /* bits per pixel */
    void* pluginData; /* the plug-in's own */
    int32_t sizeFree; /* the source has no picture size of its own */
    int32_t hasAudio;
    int32_t sampleRate;
    int32_t bitsPerSample; /* 8 unsigned or 16 signed */
    int32_t channels;      /* 1 or 2, interleaved */
    /* The plug-in delivers any format: the host writes the one it wants into the three fields
       above, after importSeekAudio and before importGetAudio. */
    int32_t anyFormat;
    uint32_t lengthMs;
    uint32_t flags;   /* SQ_MEDIA_* */
    int32_t fileWord; /* set non-zero while the file is open, or importClose is not called */
    uint8_t pluginArea[84];
    const SQPlayerCanvas* playerWindow; /* valid from importPlayOpen to importPlayClose */
    int32_t stopWord;                   /* non-zero: importPlay must return; use sqLoadWord */
    int32_t windowChanged;              /* the player was laid out anew; use sqLoadWord */
    void (*positionCallback)(int32_t ms);
} SQImportInfo;

/* Access to the words that one thread writes while another reads them. */
static inline int32_t sqLoadWord(const int32_t* word)
{
    return __atomic_load_n(word, __ATOMIC_SEQ_CST);
}

static inline void sqStoreWord(int32_t* word, int32_t value)
{
    __atomic_store_n(word, value, __ATOMIC_SEQ_CST);
}

/*
 * The next five are called one at a time across all import plug-ins.
 *
 * The scratch buffer is the caller's and comes from malloc. A plug-in that needs a larger one may
 * free it and store another from malloc, with its size, through the two addresses.
 */

/* Required; non-zero when opened. A generator gets an empty name or one blank. */
SQ_ENTRY int32_t importOpen(const char* file, SQImportInfo* info);

/* Required. Draws the picture at ms into image, which may have any size and holds the background.
 */
SQ_ENTRY void importGetFrame(SQImportInfo* info, uint8_t** scratch, int32_t* scratchSize,
                             uint32_t ms, SQImage* image);

/* Optional. */
SQ_ENTRY void importClose(SQImportInfo* info);

/* Optional. The next importGetAudio starts at ms. */
SQ_ENTRY void importSeekAudio(SQImportInfo* info, uint32_t ms);

/*
 * Optional. The next durationMs of sound. The buffer stays the plug-in's and must last until the
 * next call for this file; the host may change its content.
 */
SQ_ENTRY void importGetAudio(SQImportInfo* info, uint32_t durationMs, uint8_t** buffer,
                             int32_t* bytes);

/*
 * Playing, all optional. The player calls these one at a time, on the main thread or a worker, but
 * the five above may be running for other files meanwhile.
 */
SQ_ENTRY void importPlayOpen(SQImportInfo* info);
SQ_ENTRY void importPlaySeek(SQImportInfo* info, uint8_t** scratch, int32_t* scratchSize,
                             uint32_t ms);
/* Plays from the last seek, calling positionCallback, until the end or until stopWord is set. */
SQ_ENTRY void importPlay(SQImportInfo* info);
/* Draws the picture at the current position into playerWindow. */
SQ_ENTRY void importPlayBlit(SQImportInfo* info);
SQ_ENTRY void importPlayClose(SQImportInfo* info);

/* ---- Exports ----------------------------------------------------------------------------- */

enum { SQ_PALETTE_FIXED = 0, SQ_PALETTE_GREY = 1, SQ_PALETTE_OPTIMISED = 2 };
enum { SQ_EXPORT_DITHER = 1 << 0 };

typedef struct SQPaletteEntry {
    uint8_t blue, green, red, zero;
} SQPaletteEntry;

/* Owned by the host and stored in project files; valid from exportStart until exportEnd returns. */
typedef struct SQ_PACKED SQExportParams {
    char outputFile[300]; /* exportStart may change it, to add an extension for one */
    int32_t outputWidth;  /* the images may be up to three columns wider */
    int32_t outputHeight;
    double outputFrameRate;
    int32_t cropLeft; /* the crop is already applied to the images */
    int32_t cropTop;
    int32_t cropRight;
    int32_t cropBottom;
    int32_t reserved332;
    /* Set in exportStart to ask for `palette`, which the host fills before the first frame. */
    int32_t paletteRequest;
    SQPaletteEntry palette[256];
    int32_t paletteMode;  /* SQ_PALETTE_* */
    uint32_t exportFlags; /* SQ_EXPORT_* */
    int32_t audioEnabled;
    int32_t sampleRate;
    int32_t bitsPerSample;
    int32_t channels;
    uint8_t pluginArea[160]; /* zero at first; another export plug-in may have written it */
} SQExportParams;

/* Required; main thread. May show a dialog over owner (a QWidget*) and change the block. */
SQ_ENTRY void exportConfig(void* owner, SQExportParams* params);

/* Required; non-zero when started. Then exportEnd follows exactly once, on the same thread. */
SQ_ENTRY int32_t exportStart(SQExportParams* params, int32_t totalFrames);

/* Required. Picture and sound are valid during the call only; audio is NULL when sound is off. */
SQ_ENTRY void exportEncode(const SQImage* frame, const uint8_t* audio, int32_t audioBytes);

/* Required. A cancelled export ends with fewer frames than were announced. */
SQ_ENTRY void exportEnd(void);

/*
 * Optional; asked after exportStart, each exportEncode and exportEnd. NULL while all is well, else
 * the reason for the user, owned by the plug-in and valid until its next call.
 */
SQ_ENTRY const char* exportError(void);

/* ---- Transitions ------------------------------------------------------------------------- */

enum { SQ_TRANSITION_END = 10000, SQ_TRANSITION_STORED_SIZE = 152, SQ_TRANSITION_PRESETS = 8 };

/* What the editor's colour field stands for. */
enum { SQ_CUSTOM_BACKGROUND = 1, SQ_CUSTOM_COLOR = 2, SQ_CUSTOM_BORDER = 3 };

enum { SQ_FROM_LEFT = 0, SQ_FROM_RIGHT = 1, SQ_FROM_TOP = 2, SQ_FROM_BOTTOM = 3 };

/*
 * Owned by the plug-in. A clip's settings block is the first SQ_TRANSITION_STORED_SIZE bytes,
 * followed by customSize bytes of custom data, which start as zeros.
 */
typedef struct SQTransitionGUI {
    int32_t category; /* SQ_TRANSITION_* */
    int32_t usesNumbers;
    int32_t firstNumber;  /* "Columns", 1 to 8 */
    int32_t secondNumber; /* "Rows", 1 to 8 */
    int32_t usesDirection;
    int32_t direction; /* SQ_FROM_* */
    int32_t offersOption;
    int32_t option; /* "Soft edge": 1 on, anything else off */
    int32_t hasCustomControl;
    int32_t customKind; /* SQ_CUSTOM_* */
    int32_t red;
    int32_t green;
    int32_t blue;
    int32_t colorOption;
    int32_t customNumber; /* SQ_CUSTOM_BORDER: the border's width, 0 to 10 */
    int32_t preset;       /* 1 to 8 */
    int32_t presetBitmaps[SQ_TRANSITION_PRESETS]; /* for moduleBitmap, 32 x 32; 0: no such preset */
    uint8_t pluginArea[40];
    int32_t swapped; /* the host hands B over first */
    int32_t customDataSlot;
    int32_t customSize; /* counts only with customTransitionConfig */
    int32_t reserved148;
    /* Not stored. The clip's custom data, valid until resetTransitionGUI; NULL without any. */
    const void* customData;
} SQTransitionGUI;

/* Owned by the host and valid during customTransitionConfig. */
typedef struct SQHostRecord {
    /* The project's picture at ms: composed for track -1, else the clip on that video track alone
       (0 "Va", 2 "Vb"). Call it on the main thread; the image is valid until the next call. */
    const SQImage* (*provideFrame)(int32_t track, int32_t ms);
    int32_t outputWidth;
    int32_t outputHeight;
    double frameRate;
    int32_t languageIndex;
    SQLocaleString localeString;
    int32_t clipStartMs; /* both 0 without a clip */
    int32_t clipEndMs;
    char helpReference[20];
} SQHostRecord;

/* All four required. One use is: record written, setTransitionGUI, generateTransition, reset. */
SQ_ENTRY SQTransitionGUI* transitionGUI(void);
SQ_ENTRY void setTransitionGUI(void);
SQ_ENTRY void resetTransitionGUI(void);
/* Three images of one size; progress runs from 0 (all a) to SQ_TRANSITION_END (all b). */
SQ_ENTRY void generateTransition(const SQImage* a, const SQImage* b, SQImage* out,
                                 int32_t progress);

/*
 * Optional; main thread. Shows the plug-in's own dialog over owner (a QWidget*) in place of the
 * host's editor and changes settings, the clip's block, which is NULL when there is no clip. The
 * other entry points may be called meanwhile, from any thread, so leave their state alone.
 */
SQ_ENTRY void customTransitionConfig(void* owner, uint8_t* settings, const SQHostRecord* host);

/* ---- Video effects and motion paths ------------------------------------------------------ */

enum { SQ_EFFECT_END = 100000 };

/* Required of an effect. Two images of one size; progress runs from 0 to SQ_EFFECT_END. */
SQ_ENTRY void generateVideoEffect(const SQImage* source, SQImage* target, int32_t progress);

enum { SQ_PATH_POINTS = 10, SQ_PATH_EDITOR_SIZE = 200 };

typedef struct SQPathPoint {
    int32_t inUse;
    int32_t x;     /* -4000 to 4000; the editor's preview spans SQ_PATH_EDITOR_SIZE each way */
    int32_t y;     /* grows downward */
    int32_t width; /* 10 to 9000 */
    int32_t height;
    int32_t anchor;       /* which point x, y marks: 1 top left, row by row to 9 bottom right */
    int32_t defaultFrame; /* 1: the whole picture, whatever the fields above say */
    uint8_t pluginArea[40];
} SQPathPoint;

/* Owned by the plug-in, written by the host before generatePath, and stored in project files. */
typedef struct SQPathRecord {
    uint8_t reserved0[8];
    SQPathPoint point[SQ_PATH_POINTS]; /* start, end, then eight in between */
    double scaleX;                     /* the images' size over the clip's own picture size */
    double scaleY;
    uint8_t pluginArea[80];
} SQPathRecord;

/* All three required of a path. */
SQ_ENTRY SQPathRecord* pathInfo(void);
/* Puts the path of a new clip into the record. */
SQ_ENTRY void resetPathInfo(double scaleX, double scaleY, int32_t width, int32_t height);
/* target holds the colour that is to show where the moved picture does not reach: the background,
   or a keyed overlay's key colour. The clip's values are in the description when this is called. */
SQ_ENTRY void generatePath(const SQImage* source, SQImage* target, int32_t progress);

/* ---- The title generator ----------------------------------------------------------------- */

enum { SQ_TITLE_STORED_SIZE = 604 };

enum {
    SQ_FONT_BOLD = 1 << 0,
    SQ_FONT_ITALIC = 1 << 1,
    SQ_FONT_UNDERLINE = 1 << 2,
    SQ_FONT_STRIKE_OUT = 1 << 3
};

enum { SQ_ALIGN_LEFT = 0, SQ_ALIGN_CENTRE = 1, SQ_ALIGN_RIGHT = 2 };

/* Where the text stands. List A counts from left to right, list B from top to bottom. */
enum {
    SQ_PLACE_BEFORE = 0, /* just outside the picture, left of it or above it */
    SQ_PLACE_START = 1,  /* at the left or top edge */
    SQ_PLACE_END = 2,    /* at the right or bottom edge */
    SQ_PLACE_BEYOND = 3, /* just outside the picture, right of it or below it */
    SQ_PLACE_CENTRE = 4
};

typedef struct SQTitleColor {
    int32_t red, green, blue;
} SQTitleColor;

/*
 * Owned by the host. A clip's settings block is the first SQ_TITLE_STORED_SIZE bytes, followed by
 * the text. A title that is not animated stands at its "from" placement.
 */
typedef struct SQTitleOptions {
    char fontName[20]; /* a longer name is cut: take the installed face that begins with it */
    int32_t pointSize; /* pixels in a picture 240 rows high; it grows with the picture */
    int32_t reserved24;
    uint32_t fontStyle;  /* SQ_FONT_* */
    int32_t text;        /* length of the text plus 2, 4 for an empty one */
    int32_t angle;       /* degrees, counter-clockwise */
    int32_t alignment;   /* SQ_ALIGN_*, of the lines among themselves */
    int32_t modeA;       /* 0 solid letters, 1 outlines */
    int32_t levelA;      /* width of the outlines, 0 to 9 */
    SQTitleColor colorA; /* of the letters */
    int32_t reserved64;
    int32_t modeB;       /* 0 nothing behind the text, 1 a panel */
    SQTitleColor colorB; /* of the panel */
    int32_t reserved84;
    int32_t switchC; /* 1: the letters cast a shadow */
    int32_t animated;
    int32_t fromListA; /* SQ_PLACE_* */
    int32_t fromListB;
    int32_t fromOffsetA; /* thousandths of the picture's width, to the right */
    int32_t fromOffsetB; /* thousandths of its height, downward */
    int32_t toListA;
    int32_t toListB;
    int32_t toOffsetA;
    int32_t toOffsetB;
    int32_t antiAlias; /* levels of coverage at the edges: 1 (hard), 4, 8, 16 or 32 */
    uint8_t reserved132[28];
    int32_t frameCount; /* number of the last frame; written by setFontOptions */
    uint8_t reserved164[8];
    int32_t pictureWidth;
    int32_t pictureHeight;
    int32_t onTimeLine; /* 1 when the frame is for a clip, not for the editor */
    uint8_t reserved184[420];
    /* Not stored. The text, with "\n" between its lines. */
    const char* textAddress;
} SQTitleOptions;

/* All five required. A handle lasts from initGenerateFont to freeGenerateFont. */
SQ_ENTRY void setFontOptions(SQTitleOptions* options);
SQ_ENTRY void* initGenerateFont(SQTitleOptions* options);
/* Draws a frame over the background in target; source is the same image. */
SQ_ENTRY void generateFont(void* handle, SQTitleOptions* options, const SQImage* source,
                           SQImage* target, int32_t frame);
SQ_ENTRY void freeGenerateFont(void* handle, SQTitleOptions* options);
/*
 * Smooths the edges of the frame last drawn with this record, which comes back as generateFont left
 * it (the reserved bytes may carry a note). On an overlay track image is the whole output frame,
 * after the title's effects, path and key.
 */
SQ_ENTRY void generateAntiAlias(SQTitleOptions* options, SQImage* image);

/* ---- Layouts that files depend on -------------------------------------------------------- */

static_assert(offsetof(SQModuleInfo, kind) == 164 && offsetof(SQModuleInfo, category) == 176 &&
                  offsetof(SQModuleInfo, description) == 184,
              "SQModuleInfo");
static_assert(sizeof(SQExportParams) == 1548 && offsetof(SQExportParams, outputWidth) == 300 &&
                  offsetof(SQExportParams, outputFrameRate) == 308 &&
                  offsetof(SQExportParams, cropLeft) == 316 &&
                  offsetof(SQExportParams, paletteRequest) == 336 &&
                  offsetof(SQExportParams, paletteMode) == 1364 &&
                  offsetof(SQExportParams, pluginArea) == 1388,
              "SQExportParams");
static_assert(offsetof(SQTransitionGUI, red) == 40 && offsetof(SQTransitionGUI, preset) == 60 &&
                  offsetof(SQTransitionGUI, swapped) == 136 &&
                  offsetof(SQTransitionGUI, customSize) == 144 &&
                  offsetof(SQTransitionGUI, customData) == SQ_TRANSITION_STORED_SIZE,
              "SQTransitionGUI");
static_assert(sizeof(SQPathPoint) == 68 && sizeof(SQPathRecord) == 784 &&
                  offsetof(SQPathRecord, point) == 8 && offsetof(SQPathRecord, scaleX) == 688,
              "SQPathRecord");
static_assert(offsetof(SQTitleOptions, text) == 32 && offsetof(SQTitleOptions, colorA) == 52 &&
                  offsetof(SQTitleOptions, colorB) == 72 &&
                  offsetof(SQTitleOptions, animated) == 92 &&
                  offsetof(SQTitleOptions, antiAlias) == 128 &&
                  offsetof(SQTitleOptions, frameCount) == 160 &&
                  offsetof(SQTitleOptions, pictureWidth) == 172 &&
                  offsetof(SQTitleOptions, reserved184) + 420 == SQ_TITLE_STORED_SIZE,
              "SQTitleOptions");

#ifdef __cplusplus
}
#endif

#endif
