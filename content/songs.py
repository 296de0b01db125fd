"""The songs of Zarvello's own catalogue, in catalogue order (a song's position is its level id).

Each song names its catalogue fields and its music. The music is a song source for
songkit.arrange: an Egyptian rhythm, a maqam with its tonic, melody phrases in the notation of
songkit.melody (degree, octave marks, alteration, ":" length in sixteenths, "~" a held note) and a
form. Instruments are General MIDI programs counted from 0.

Charts: a song's chart is chosen by songkit.chart from its song source, unless it says
"chart": "chart-midi", in which case the game's own `zarvello-author chart-midi` makes it from the
arrangement MIDI, as it would from anyone's arrangement of a song.

Locks: a song with none of isAd, isCoin, isGem is free. An online song's audio and chart are
served by the content server instead of shipping with the game.
"""

SONGS = [
    {
        "slug": "khatwa",
        "Name": "أول خطوة",
        "Description": "أغنية التمرين: خطوة خطوة على المقسوم لحد ما إيدك تتعود",
        "difficulty": "Training", "mood": "Happy",
        "artists": ["nour", "fawzy"],
        "music": {
            "tempo": 600000, "rhythm": "maqsum", "maqam": "rast", "tonic": 60,
            "lead": {"program": 73}, "answer": {"program": 24},
            "phrases": {
                "A": {"notes": "1:4 2:4 3:4 4:4 | 5:8 4:4 3:4 | 2:4 3:4 4:4 2:4 | 1:12 r:4",
                      "roots": "1 1 5 1"},
                "B": {"notes": "5:4 6:4 5:4 4:4 | 3:8 4:4 5:4 | 6:4 5:4 4:4 3:4 | 2:12 r:4",
                      "roots": "1 4 5 5"},
            },
            "form": ["intro:2", "A", "A+", "B", "A", "break:2", "B+", "A@", "B", "A+", "outro"],
        },
    },
    {
        "slug": "sahra",
        "Name": "سهرة على النيل",
        "Description": "ليلة هادية على الكورنيش والقمر بيسمع",
        "difficulty": "Easy", "mood": "Love",
        "artists": ["samira", "adham"],
        "music": {
            "tempo": 666667, "rhythm": "wahda", "maqam": "bayati", "tonic": 62,
            "lead": {"program": 40}, "answer": {"program": 73, "octave": 1},
            "phrases": {
                "A": {"notes": "5:4 4:2 3:2 4:4 3:4 | 2:4 3:4 1:8~ | 4:4 5:4 6:4 5:2 4:2 | "
                               "3:4 2:4 1:8~",
                      "roots": "1 1 4 1"},
                "B": {"notes": "1':6 7:2 6:4 5:4 | 6:4 5:4 4:8~ | 5:4 4:2 3:2 2:4 3:4 | 4:4 3:4 2:8",
                      "roots": "4 4 1 5"},
            },
            "form": ["intro:2", "A", "A@", "B", "A+", "break:2", "B", "A", "B+", "outro"],
        },
    },
    {
        "slug": "halawa",
        "Name": "يا حلاوة الدنيا",
        "Description": "ملفوف فرحان ينطط القلب",
        "difficulty": "Easy", "mood": "Happy",
        "artists": ["nour", "hamada"],
        "music": {
            "tempo": 500000, "rhythm": "malfuf", "maqam": "rast", "tonic": 65,
            "lead": {"program": 21}, "answer": {"program": 40},
            "phrases": {
                "A": {"notes": "1:2 2:2 3:2 4:2 | 5:4 5:2 6:2 | 5:2 4:2 3:2 2:2 | 1:6 r:2",
                      "roots": "1 5 5 1"},
                "B": {"notes": "5:2 6:2 7:2 1':2 | 7:4 6:2 5:2 | 6:2 5:2 4:2 3:2 | 2:6 r:2",
                      "roots": "5 5 4 5"},
                "C": {"notes": "3:2 3:2 4:2 5:2 | 6:2 5:2 4:4 | 3:2 2:2 3:2 4:2 | 3:4 1:4",
                      "roots": "1 4 1 1"},
            },
            "form": ["intro:4", "A", "A", "B", "B", "A+", "C", "C@", "A", "break:4",
                     "B", "B+", "C", "C", "A+", "A", "B@", "C+", "A", "outro"],
        },
    },
    {
        "slug": "oyoun",
        "Name": "عيونك",
        "Description": "كلام العيون اللي مابيتقالش",
        "difficulty": "Medium", "mood": "Love",
        "artists": ["samira", "dina"],
        "music": {
            "tempo": 631579, "rhythm": "maqsum", "maqam": "nahawand", "tonic": 60,
            "lead": {"program": 24}, "answer": {"program": 73, "octave": 1},
            "phrases": {
                "A": {"notes": "3:4 2:2 1:2 2:4 3:4 | 4:4 3:4 2:8~ | 5:4 4:2 3:2 4:4 5:4 | "
                               "6:4 5:4 3:8~",
                      "roots": "1 4 5 1"},
                "B": {"notes": "1':4 7:4 6:4 5:4 | 6:2 5:2 4:4 3:8 | 4:4 3:2 2:2 3:4 4:4 | "
                               "2:4 7,:4 1:8~",
                      "roots": "6 4 4 1"},
            },
            "form": ["intro:2", "A", "A@", "B", "A+", "break:2", "B", "B+", "A", "outro"],
        },
    },
    {
        "slug": "kasra",
        "Name": "قلبي اتكسر",
        "Description": "صبا حزين على واحد مشي ومارجعش",
        "difficulty": "Medium", "mood": "Sad", "isAd": True,
        "artists": ["nour", "dina", "fawzy"],
        "music": {
            "tempo": 705882, "rhythm": "maqsum", "maqam": "saba", "tonic": 62,
            "lead": {"program": 40}, "answer": {"program": 68},
            "levels": {"verse": 1, "after": 2},
            "phrases": {
                "A": {"notes": "3:4 4:4 3:2 2:2 1:4 | 2:4 3:8~ r:4 | 4:4 5:4 4:2 3:2 2:4 | "
                               "1:12~ r:4",
                      "roots": "1 1 4 1"},
                "B": {"notes": "6:4 5:4 4:4 3:4 | 4:6 3:2 2:8~ | 3:4 4:4 5:4 6:2 5:2 | 4:8 3:8~",
                      "roots": "4 4 1 1"},
            },
            "form": ["intro:2", "A", "A+", "B", "A@", "break:2", "B+", "A", "outro"],
        },
    },
    {
        "slug": "baladna",
        "Name": "ولاد البلد",
        "Description": "صعيدي بالطبل البلدي والمزمار",
        "difficulty": "Medium", "mood": "Play", "isCoin": True,
        "artists": ["shokry", "hamada"],
        "music": {
            "tempo": 500000, "rhythm": "saidi", "kit": "tabl", "maqam": "hijaz", "tonic": 62,
            "lead": {"program": 111, "volume": 96}, "answer": {"program": 68},
            "phrases": {
                "A": {"notes": "1:2 2:2 3:4 3:2 2:2 1:4 | 3:2 4:2 5:4 4:2 3:2 2:4 | "
                               "1:2 2:2 3:2 4:2 5:4 4:4 | 3:4 2:4 1:8~",
                      "roots": "1 1 5 1"},
                "B": {"notes": "5:4 6:2 5:2 4:4 5:4 | 6:2 5:2 4:2 3:2 2:8 | "
                               "3:2 4:2 5:2 6:2 7:4 6:4 | 5:8~ r:8",
                      "roots": "4 1 4 5"},
            },
            "form": ["intro:2", "A", "A+", "B", "B@", "A", "break:2", "B", "A+", "B+", "A",
                     "outro"],
        },
    },
    {
        "slug": "khayen",
        "Name": "خاين العشرة",
        "Description": "نهاوند على حد باع العشرة بالرخيص",
        "difficulty": "Hard", "mood": "Treason", "isCoin": True,
        "artists": ["adham", "dina"],
        "music": {
            "tempo": 545455, "rhythm": "maqsum", "maqam": "nahawand", "tonic": 57,
            "lead": {"program": 40}, "answer": {"program": 24},
            "phrases": {
                "A": {"notes": "5:2 6:2 5:2 4:2 3:4 2:2 3:2 | 4:4 3:2 2:2 1:8~ | "
                               "7,:2 1:2 2:2 3:2 4:2 3:2 2:2 1:2 | 7,:4 5,:4 7,:8",
                      "roots": "1 1 5 5"},
                "B": {"notes": "1':4 7:2 6:2 5:4 6:2 7:2 | 1':8~ 7:4 6:4 | "
                               "5:2 6:2 5:2 4:2 3:2 4:2 5:4 | 3:4 2:4 1:8",
                      "roots": "6 1 4 1"},
                "C": {"notes": "3:2 4:2 5:2 3:2 4:2 5:2 6:4 | 5:2 4:2 3:2 2:2 3:8 | "
                               "1:2 2:2 3:2 1:2 2:2 3:2 4:4 | 3:2 2:2 1:4 7,:8",
                      "roots": "1 5 4 5"},
            },
            "form": ["intro:2", "A", "A+", "B", "C", "break:2", "B+", "C@", "A", "C+", "B",
                     "outro"],
        },
    },
    {
        "slug": "batal",
        "Name": "بطل الحارة",
        "Description": "فلاحي سريع لبطل الحتة اللي مابيخافش",
        "difficulty": "Hard", "mood": "Hero", "isAd": True, "online": True,
        "artists": ["shokry", "fawzy"],
        "music": {
            "tempo": 461538, "rhythm": "fallahi", "kit": "electro", "maqam": "hijaz", "tonic": 64,
            "drumVolume": 92,
            "lead": {"program": 80, "volume": 92}, "answer": {"program": 111},
            "bass": {"program": 38},
            "phrases": {
                "A": {"notes": "1:2 1:1 2:1 3:2 4:2 | 5:2 4:2 3:4 | 4:2 3:2 2:2 3:1 2:1 | 1:8~",
                      "roots": "1 5 5 1"},
                "B": {"notes": "5:1 6:1 5:1 4:1 5:2 6:2 | 7:2 6:2 5:4 | 6:1 5:1 4:1 3:1 4:2 3:2 | "
                               "2:4 1:4",
                      "roots": "5 5 4 1"},
                "C": {"notes": "1':2 7:2 6:2 5:2 | 6:2 5:2 4:4 | 5:2 4:2 3:2 2:2 | 3:2 2:2 1:4",
                      "roots": "4 4 1 1"},
            },
            "form": ["intro:4", "A", "A", "B", "B", "A+", "C", "A", "B", "break:4", "B", "B+",
                     "C", "C@", "A", "A+", "B", "C+", "A", "outro"],
        },
    },
    {
        "slug": "farah",
        "Name": "فرح شعبي",
        "Description": "بلدي إلكتروني من قلب الفرح، الكل بيرقص",
        "difficulty": "VeryHard", "mood": "Play", "isGem": True,
        "artists": ["shokry", "hamada", "fawzy"],
        "music": {
            "tempo": 476190, "rhythm": "baladi", "kit": "electro", "maqam": "rast", "tonic": 60,
            "drumVolume": 96,
            "lead": {"program": 81, "volume": 90}, "answer": {"program": 21},
            "bass": {"program": 38},
            "phrases": {
                "A": {"notes": "5:2 5:2 6:2 5:2 4:2 3:2 4:4 | 5:2 4:2 3:2 2:2 1:4 2:4 | "
                               "3:2 4:2 5:2 6:2 5:2 4:2 3:2 2:2 | 1:4 5,:4 1:8~",
                      "roots": "1 1 5 1"},
                "B": {"notes": "1':2 1':2 7:2 6:2 7:4 6:4 | 5:2 6:2 7:2 1':2 7:2 6:2 5:4 | "
                               "4:2 5:2 6:2 5:2 4:2 3:2 2:4 | 3:4 2:4 1:8",
                      "roots": "5 5 4 1"},
                "C": {"notes": "3:1 4:1 5:2 3:1 4:1 5:2 6:2 5:2 4:4 | 3:1 4:1 5:2 4:2 3:2 2:8~ | "
                               "5:2 6:2 5:2 4:2 3:2 4:2 5:4 | 1:4 2:4 1:8",
                      "roots": "1 5 4 1"},
            },
            "form": ["intro:2", "A", "A+", "B", "C", "A", "break:2", "C+", "B", "B@", "A+", "C",
                     "A", "outro"],
        },
    },
    {
        "slug": "zar",
        "Name": "زار",
        "Description": "أيوب الزار بيسخن شوية بشوية لحد ما الدنيا تلف",
        "difficulty": "VeryHard", "mood": "Treason", "isCoin": True, "online": True,
        "artists": ["hamada", "adham"],
        "music": {
            "tempo": 545455, "rhythm": "ayyub", "maqam": "kurd", "tonic": 62,
            "lead": {"program": 77, "volume": 110}, "answer": {"program": 40},
            "phrases": {
                "A": {"notes": "1:2 2:2 3:4 | 2:2 1:2 7,:4 | 1:2 2:2 3:2 4:2 | 3:2 2:2 1:4",
                      "roots": "1 1 1 1"},
                "B": {"notes": "4:2 5:2 6:4 | 5:2 4:2 3:4 | 4:2 3:2 2:2 1:2 | 2:8~",
                      "roots": "4 4 1 2"},
                "C": {"notes": "5:1 4:1 3:1 2:1 3:2 4:2 | 5:2 6:2 5:4 | 4:1 3:1 2:1 1:1 2:2 3:2 | "
                               "1:8~",
                      "roots": "1 4 1 1"},
            },
            "form": ["intro:4", "A", "A@", "B", "A", "B+", "tempo:500000", "C", "A+", "C@", "B",
                     "break:4", "tempo:444444", "A", "C", "B+", "C+", "A", "C", "A+", "outro"],
        },
    },
    {
        "slug": "henna",
        "Name": "ليلة الحنة",
        "Description": "ملفوف طاير لليلة الحنة، وآخرها أسرع كمان",
        "difficulty": "Insane", "mood": "Happy", "isGem": True,
        "artists": ["nour", "samira", "fawzy"],
        "music": {
            "tempo": 400000, "rhythm": "malfuf", "maqam": "rast", "tonic": 62,
            "lead": {"program": 73}, "answer": {"program": 40},
            "phrases": {
                "A": {"notes": "1:1 2:1 3:1 4:1 5:2 5:2 | 6:1 5:1 4:1 3:1 4:2 3:2 | "
                               "2:1 3:1 4:1 3:1 2:2 1:2 | 2:2 7,:2 1:4",
                      "roots": "1 1 5 1"},
                "B": {"notes": "5:1 6:1 7:1 1':1 7:2 6:2 | 5:1 6:1 5:1 4:1 3:4 | "
                               "4:1 5:1 6:1 5:1 4:2 3:2 | 2:4 5,:4",
                      "roots": "5 1 4 5"},
                "C": {"notes": "3:2 5:2 3:2 5:2 | 4:1 3:1 2:1 3:1 4:4 | 2:2 4:2 2:2 4:2 | "
                               "3:1 2:1 1:1 2:1 3:4",
                      "roots": "1 4 5 1"},
                "D": {"notes": "1':4 7:2 6:2 | 5:8~ | 6:2 5:2 4:2 3:2 | 2:4 1:4",
                      "roots": "1 5 4 1"},
            },
            "form": ["intro:4", "A", "A+", "B", "B@", "C", "D", "A", "C+", "break:4", "B", "D+",
                     "C", "A@", "B+", "D", "tempo:375000", "A", "C", "B", "D+", "A+", "C@", "B",
                     "A", "outro"],
        },
    },
    {
        "slug": "nasma",
        "Name": "نسمة عصاري",
        "Description": "بياتي هادي على البلكونة والشاي بالنعناع",
        "difficulty": "Medium", "mood": "Love", "chart": "chart-midi",
        "artists": ["samira", "dina"],
        "music": {
            "tempo": 600000, "rhythm": "maqsum", "maqam": "bayati", "tonic": 62,
            "lead": {"program": 73}, "answer": {"program": 40, "octave": 1},
            "phrases": {
                "A": {"notes": "1:4 2:4 3:4 4:4 | 5:6 4:2 3:8~ | 4:4 3:2 2:2 3:4 4:4 | 2:4 1:4 2:8~",
                      "roots": "1 1 4 1"},
                "B": {"notes": "5:4 6:4 7:4 1':4 | 7:4 6:2 5:2 6:8~ | 5:4 4:4 3:4 2:4 | "
                               "3:4 2:4 1:8~",
                      "roots": "4 5 4 1"},
                "C": {"notes": "3:2 4:2 5:4 5:2 6:2 7:4 | 1':8 7:4 6:4 | 5:2 4:2 3:4 4:2 3:2 2:4 | "
                               "1:12~ r:4",
                      "roots": "1 4 5 1"},
            },
            "form": ["intro:2", "A", "A+", "B", "C", "A@", "break:2", "B+", "C", "A", "C+",
                     "outro"],
        },
    },
    {
        "slug": "eskendereya",
        "Name": "موج إسكندرية",
        "Description": "ملفوف سريع والموج بيخبط في الكورنيش",
        "difficulty": "VeryHard", "mood": "Hero", "isCoin": True, "chart": "chart-midi",
        "artists": ["shokry", "hamada"],
        "music": {
            "tempo": 428571, "rhythm": "malfuf", "kit": "electro", "maqam": "hijaz", "tonic": 62,
            "drumVolume": 94,
            "lead": {"program": 68, "volume": 100}, "answer": {"program": 40},
            "bass": {"program": 38},
            "phrases": {
                "A": {"notes": "1:2 2:1 3:1 4:2 5:2 | 6:2 5:2 4:4 | 3:1 4:1 5:2 4:2 3:2 | "
                               "2:2 3:2 1:4 | 5:2 5:1 6:1 7:2 1':2 | 7:2 6:2 5:4 | "
                               "4:2 3:2 2:2 3:2 | 1:8~",
                      "roots": "1 1 5 5 1 1 5 1"},
                "B": {"notes": "5:1 6:1 7:2 6:2 5:2 | 4:1 5:1 6:2 5:4 | 3:2 4:2 5:2 6:2 | 7:4 6:4 | "
                               "1':2 7:2 6:2 5:2 | 4:2 5:2 6:4 | 5:2 4:2 3:2 2:2 | 3:8~",
                      "roots": "5 4 4 5 1 4 5 1"},
                "C": {"notes": "1':1 7:1 6:1 5:1 6:2 5:2 | 4:1 3:1 2:1 3:1 4:4 | 5:2 4:2 5:2 6:2 | "
                               "5:4 4:4 | 3:2 4:1 5:1 6:2 7:2 | 1':4 7:4 | 6:2 5:2 4:2 2:2 | 1:8~",
                      "roots": "1 4 1 5 4 1 5 1"},
            },
            "form": ["intro:4", "A", "A+", "B", "C", "A@", "B+", "break:4", "C", "C+", "A", "B",
                     "A+", "outro"],
        },
    },
]
