// SPDX-License-Identifier: MIT
#include "screens/charts.h"

#include "base/utf8.h"

#include <array>
#include <stdexcept>

namespace fudemaru {
namespace {

// tops gives one row position and columns one column position, all in twips; size is the side of
// every square button.
struct Grid {
    std::vector<int> tops;
    std::vector<int> columns; // left block, then right block
    int size;
};

// Rows spell the chart left block then right block; "・" marks a grid place without a button.
std::vector<CharButton> layOut(const Grid &grid, const std::vector<std::string_view> &rows,
                               const std::vector<std::string_view> *nameRows = nullptr) {
    // Each row is split into UTF-8 characters, one per grid column. nameRows, when given, supplies
    // the control names instead of the captions, row for row.
    std::vector<CharButton> buttons;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const auto captions = splitUtf8(rows[row]);
        const auto names = nameRows ? splitUtf8((*nameRows)[row]) : captions;
        // The tables are laid out on the first chartButtons call, so a mismatched row throws
        // there.
        if (captions.size() != grid.columns.size() || names.size() != captions.size())
            throw std::logic_error("chart row does not match its grid");
        for (std::size_t column = 0; column < captions.size(); ++column) {
            // "さしすせそや・ゆ・よ" fills ten columns but makes eight buttons.
            if (captions[column] == "・")
                continue;
            buttons.push_back({captions[column], names[column], grid.columns[column],
                               grid.tops[row], grid.size, 0});
        }
    }
    return buttons;
}

// Five rows of ten columns, 615-twip buttons.
const Grid kKanaGrid{{1800, 2880, 3960, 5040, 6120},
                     {240, 960, 1680, 2400, 3120, 10080, 10800, 11520, 12240, 12960},
                     615};

const std::vector<std::string_view> kHiraganaRows{"あいうえおはひふへほ", "かきくけこまみむめも",
                                                  "さしすせそや・ゆ・よ", "たちつてとらりるれろ",
                                                  "なにぬねのわ・を・ん"};

const std::vector<std::string_view> kKatakanaRows{"アイウエオハヒフヘホ", "カキクケコマミムメモ",
                                                  "サシスセソヤ・ユ・ヨ", "タチツテトラリルレロ",
                                                  "ナニヌネノワ・ヲ・ン"};

// Eight rows of ten columns: 80 places.
const Grid kKanji1Grid{{720, 1440, 2160, 2880, 3840, 4560, 5280, 6000},
                       {240, 960, 1680, 2400, 3120, 9720, 10440, 11160, 11880, 12600},
                       615};

const std::vector<std::string_view> kKanji1Rows{
    "一二三四五小上森人水", "六七八九十正生青夕石", "右雨円王音赤千川先早", "下火花貝学草足村大男",
    "気休玉金空竹中虫町天", "月犬見口校田土日入年", "左山子糸字白百文木本", "耳車手出女名目立力林"};

// Ten rows of sixteen columns at 495 twips: 160 places.
const Grid kKanji2Grid{{960, 1560, 2160, 2760, 3360, 4080, 4680, 5280, 5880, 6480},
                       {120, 600, 1080, 1560, 2280, 2760, 3240, 3720, 9960, 10440, 10920, 11400,
                        12120, 12600, 13080, 13560},
                       495};

const std::vector<std::string_view> kKanji2Rows{
    "場色食心新親図数引羽雲園遠何科夏", "西声星晴切雪船線家歌画回会海絵外",
    "前組走多太体台地角楽活間丸岩顔汽", "池知茶昼長鳥朝直記帰弓牛魚京強教",
    "通弟店点電刀冬当近兄形計元言原戸", "東答頭同道読内南古午後語工公広交",
    "肉馬売買麦半番父光考行高黄合谷国", "風分聞米歩母方北黒今才細作算止市",
    "毎妹万明鳴毛門夜矢姉思紙寺自時室", "野友用曜来里理話社弱首秋週春書少"};

// The chart of grades 3 to 6 shows one grade at a time on one grid: two blocks of nine columns
// and twelve rows beside the canvas, with buttons larger than Form6's (600 twips, 40 pixels) so
// the window still fits a 1280 x 720 screen.
constexpr int kUpperColumns = 9;
constexpr int kUpperRows = 12;
// A 660-twip pitch with 600-twip buttons leaves 60 twips between neighbours; each block has 9 × 12
// = 108 places.
constexpr int kUpperPitch = 660;
constexpr int kUpperButton = 600;
constexpr int kUpperTop = 1080;
constexpr int kUpperLeftBlock = 120;
constexpr int kUpperRightBlock = 12255;

// Each grade in the order of the allocation table, 20 kanji a line.
const std::vector<std::string_view> kUpperGradeRows[] = {
    // Grade 3: 200 kanji.
    {"悪安暗医委意育員院飲運泳駅央横屋温化荷界"
     "開階寒感漢館岸起期客究急級宮球去橋業曲局"
     "銀区苦具君係軽血決研県庫湖向幸港号根祭皿"
     "仕死使始指歯詩次事持式実写者主守取酒受州"
     "拾終習集住重宿所暑助昭消商章勝乗植申身神"
     "真深進世整昔全相送想息速族他打対待代第題"
     "炭短談着注柱丁帳調追定庭笛鉄転都度投豆島"
     "湯登等動童農波配倍箱畑発反坂板皮悲美鼻筆"
     "氷表秒病品負部服福物平返勉放味命面問役薬"
     "由油有遊予羊洋葉陽様落流旅両緑礼列練路和"},
    // Grade 4: 202 kanji.
    {"愛案以衣位茨印英栄媛塩岡億加果貨課芽賀改"
     "械害街各覚潟完官管関観願岐希季旗器機議求"
     "泣給挙漁共協鏡競極熊訓軍郡群径景芸欠結建"
     "健験固功好香候康佐差菜最埼材崎昨札刷察参"
     "産散残氏司試児治滋辞鹿失借種周祝順初松笑"
     "唱焼照城縄臣信井成省清静席積折節説浅戦選"
     "然争倉巣束側続卒孫帯隊達単置仲沖兆低底的"
     "典伝徒努灯働特徳栃奈梨熱念敗梅博阪飯飛必"
     "票標不夫付府阜富副兵別辺変便包法望牧末満"
     "未民無約勇要養浴利陸良料量輪類令冷例連老"
     "労録"},
    // Grade 5: 193 kanji.
    {"圧囲移因永営衛易益液演応往桜可仮価河過快"
     "解格確額刊幹慣眼紀基寄規喜技義逆久旧救居"
     "許境均禁句型経潔件険検限現減故個護効厚耕"
     "航鉱構興講告混査再災妻採際在財罪殺雑酸賛"
     "士支史志枝師資飼示似識質舎謝授修述術準序"
     "招証象賞条状常情織職制性政勢精製税責績接"
     "設絶祖素総造像増則測属率損貸態団断築貯張"
     "停提程適統堂銅導得毒独任燃能破犯判版比肥"
     "非費備評貧布婦武復複仏粉編弁保墓報豊防貿"
     "暴脈務夢迷綿輸余容略留領歴"},
    // Grade 6: 191 kanji.
    {"胃異遺域宇映延沿恩我灰拡革閣割株干巻看簡"
     "危机揮貴疑吸供胸郷勤筋系敬警劇激穴券絹権"
     "憲源厳己呼誤后孝皇紅降鋼刻穀骨困砂座済裁"
     "策冊蚕至私姿視詞誌磁射捨尺若樹収宗就衆従"
     "縦縮熟純処署諸除承将傷障蒸針仁垂推寸盛聖"
     "誠舌宣専泉洗染銭善奏窓創装層操蔵臓存尊退"
     "宅担探誕段暖値宙忠著庁頂腸潮賃痛敵展討党"
     "糖届難乳認納脳派拝背肺俳班晩否批秘俵腹奮"
     "並陛閉片補暮宝訪亡忘棒枚幕密盟模訳郵優預"
     "幼欲翌乱卵覧裏律臨朗論"},
};

// A grade's kanji, read like a book: the left block row by row, then the right block; the left
// block takes the larger half.
std::vector<CharButton> layOutGrade(int grade) {
    const std::vector<std::string> &kanji = gradeKanji(grade);
    // Grade 4's 202 kanji split 101 and 101; grade 5's 193 split 97 left and 96 right.
    const std::size_t leftCount = (kanji.size() + 1) / 2;
    // Only the left block is checked, since it never holds fewer than the right.
    if (leftCount > std::size_t(kUpperColumns * kUpperRows))
        throw std::logic_error("a grade has more kanji than its block has places");
    std::vector<CharButton> buttons;
    for (std::size_t i = 0; i < kanji.size(); ++i) {
        const bool left = i < leftCount;
        const auto place = static_cast<int>(left ? i : i - leftCount);
        const int blockLeft = left ? kUpperLeftBlock : kUpperRightBlock;
        // Left place 100: column 100 % 9 = 1, row 100 / 9 = 11, giving left 120 + 660 = 780 and
        // top 1080 + 7260 = 8340.
        buttons.push_back({kanji[i], kanji[i], blockLeft + place % kUpperColumns * kUpperPitch,
                           kUpperTop + place / kUpperColumns * kUpperPitch, kUpperButton, grade});
    }
    return buttons;
}

std::vector<CharButton> layOutUpperGrades() {
    // All four grades share the one grid; only their grade field tells them apart.
    std::vector<CharButton> all;
    for (int grade = kFirstUpperGrade; grade <= kLastUpperGrade; ++grade)
        for (CharButton &button : layOutGrade(grade))
            all.push_back(std::move(button));
    return all;
}

} // namespace

const std::vector<CharButton> &chartButtons(ChartId chart) {
    // Built once, on the first call, indexed by the enum's value; both hiragana charts share the
    // hiragana layout, and the katakana chart takes its control names from the hiragana rows.
    static const std::array<std::vector<CharButton>, 6> charts{
        layOut(kKanaGrid, kHiraganaRows),
        layOut(kKanji1Grid, kKanji1Rows),
        layOut(kKanji2Grid, kKanji2Rows),
        layOut(kKanaGrid, kHiraganaRows),
        layOut(kKanaGrid, kKatakanaRows, &kHiraganaRows),
        layOutUpperGrades(),
    };
    // at() throws for a value outside the six charts.
    return charts.at(static_cast<std::size_t>(chart));
}

const std::vector<std::string> &gradeKanji(int grade) {
    // Each grade's lines are joined and then split into single characters, once for the whole run.
    static const auto grades = [] {
        std::array<std::vector<std::string>, kLastUpperGrade - kFirstUpperGrade + 1> out;
        for (std::size_t g = 0; g < out.size(); ++g) {
            std::string all;
            for (std::string_view line : kUpperGradeRows[g])
                all += line;
            out[g] = splitUtf8(all);
        }
        return out;
    }();
    // A lasting empty list, so the reference returned for grades outside 3 to 6 stays valid.
    static const std::vector<std::string> none;
    if (grade < kFirstUpperGrade || grade > kLastUpperGrade)
        return none;
    return grades[static_cast<std::size_t>(grade - kFirstUpperGrade)];
}

bool isChartKanji(std::string_view character) {
    // A linear scan over the three kanji charts; the grade 3 to 6 chart holds all four grades,
    // whichever one is shown.
    for (ChartId chart : {ChartId::Kanji1, ChartId::Kanji2, ChartId::Kanji36})
        for (const auto &button : chartButtons(chart))
            if (button.caption == character)
                return true;
    return false;
}

} // namespace fudemaru
