"""The performers of our songs, in the order of the artists list (a song's `artists` holds positions
in it). Each artist gets `pictures` portraits drawn by pictures.py."""

ARTISTS = [
    {"slug": "nour", "name": "نور الصباح", "isProducer": False, "pictures": 2,
     "description": ["صوت الصبح الرايق", "بتغني من وهي صغيرة في أفراح الحتة"]},
    {"slug": "adham", "name": "أدهم الشاذلي", "isProducer": False, "pictures": 2,
     "description": ["عواد وملحن", "بيحب المقامات اللي فيها ربع تون"]},
    {"slug": "samira", "name": "سميرة البحيري", "isProducer": False, "pictures": 3,
     "description": ["مطربة من إسكندرية", "صوتها زي موج البحر"]},
    {"slug": "hamada", "name": "حمادة الطبال", "isProducer": False, "pictures": 2,
     "description": ["أسرع إيد على الطبلة في شبرا"]},
    {"slug": "fawzy", "name": "فوزي المزيكاتي", "isProducer": True, "pictures": 2,
     "description": ["منتج وموزع", "بيعمل الإيقاعات في الاستوديو بتاعه فوق السطوح"]},
    {"slug": "dina", "name": "دينا فاروق", "isProducer": False, "pictures": 2,
     "description": ["عازفة كمان", "درست في الكونسرفتوار وبتعزف شعبي وكلاسيك"]},
    {"slug": "shokry", "name": "شكري أبو الليل", "isProducer": False, "pictures": 2,
     "description": ["مطرب شعبي", "صوته بيوصل لآخر الشارع من غير ميكروفون"]},
]


def ChannelLink(slug):
    # Our artists are made up; their channel pages live on the game's own (placeholder) site.
    return f"https://zarvello.example/artists/{slug}"
