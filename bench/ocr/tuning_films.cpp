#include "films.h"

namespace vl::bench {
namespace {

const char* const kTuningEnglish =
    "Ingrid said the bus was late again.|Illinois is a long way from here.|I'm not hungry.|"
    "Ida keeps the garden behind the house.|Is that your final answer?|Lock the gate tonight.|"
    "Igor will drive us to the airport.|It looks like rain, doesn't it?|Bring a warm coat.|"
    "In the morning\nwe climb the last hill.|Ibiza was too hot for us.|I am tired of waiting.|"
    "If you listen closely,\nyou can hear the sea.|Nobody lives in that tower.|Leave it to me.|"
    "Inverness is colder in winter.|Isla lost her glasses at the market.|Where is the ladder?|"
    "I think the lamp is broken.|Let me carry the last box.|It isn't far now.|Listen!|"
    "Idris never learned to swim.|The lake froze early this year.|I'll look into it.|"
    "Imogen laughed at the little dog.|Have you seen the letters?|Italian food, again?|"
    "Lunch is on the table.|It's later than you think.|Iggy likes long walks.";

// Names that begin with I and Il in serif faces, and a question of strokes alone.
const char* const kTuningSerifNames =
    "Ilona left the keys with Ilse.|Is Ilka still at the lake?|Ida and Iggy missed the train.|"
    "Illness kept him home all week.|Ivo will bring the ladder.|Tell Ilya the lamp is lit.|"
    "Ilkley is colder than Leeds.|It is late, Ilona.|Iris lost her hat in Idaho.";
const char* const kTuningSerifReplies = "Ill?|Ilka!|Ill.|Idle?";
// Names that begin with Il, after a comma or a capital and in the middle of a line.
const char* const kTuningIlNames =
    "Ilford is far, Ilona.|Ask Ilka about the boat.|Ilse and Ilona are sisters.|"
    "We met Ilka in Ilford.|Is Ilse coming, Ilka?|Ilona, wait for me!|The train to Ilford is late.|"
    "Tell Ilse I called.";
const char* const kTuningIlReplies = "Ilka?|Ilse!|Ilona.|Ilford?";
// Names that begin with I and a vowel, and words that begin with l and one, inside lines whose only
// tall letters are capitals and t.
const char* const kTuningNamesAmongCapitals =
    "We met Ian near your car.|Give it to Ian tomorrow.|Are you Ione or Ann?|"
    "Come, Iain, sit a minute.|Go now, Ion, run!|Never lie to me, Sam.|We are a lone crew now.|"
    "Give me a loan, Tom.|A lion ran at us.|Some men lie in wait.|Was it a loan or not?|"
    "Tom sang Ian a song.|Our vet met Ione in Rome.|Mona saw a lion.";
// Brief replies of a word or two that begin with a capital I, as are said between two lines.
const char* const kTuningIReplies =
    "I do.|It's me.|I won't.|Is it?|I agree.|If so.|I'm out.|It is.";

const char* const kTuningChinese =
    "我们下个星期去北京|这件衣服太贵了|他每天早上跑步|请把窗户关上|外面下雪了\n路上小心|"
    "你吃过晚饭了吗|图书馆几点关门|我的手机找不到了|明天会不会下雨|这道菜有点辣|"
    "他们已经结婚十年了|我想换一个工作|孩子在院子里玩|别忘了带雨伞|这条河很深，不要游泳|"
    "老师今天生病了|我们坐地铁去吧|电影马上就要开始了|他说的话我听不懂|桌上有一封信|"
    "你的中文说得很好|我们在门口见面|山上的风景很美|这个问题很难回答|先喝杯茶再说|"
    "妈妈在厨房做饭|火车晚点了半个小时|我不记得他的名字|快点，我们要迟到了|晚安，做个好梦";
// Subtitles of two lines among single ones, and the brief replies between them.
const char* const kTuningChineseTwoLines =
    "今天晚上一起吃饭吧\n你想去哪家饭店|我刚才看见他了\n他在车站等公交车|这本书我已经看完了|"
    "外面风很大\n出门记得穿外套|他的房间总是很干净|我们周末去爬山\n天气预报说是晴天|"
    "这个菜是我奶奶教我做的|你先回家休息\n明天再来找我|昨天的会开了三个小时|"
    "他把钱包忘在出租车上\n司机又给他送回来了|邻居家的狗每天晚上都叫|我们还有十分钟\n来得及吗";
const char* const kTuningChineseReplies = "嗯。|是。|好|对。|行。|嗯|谁？|是";
// Subtitles of two lines of unequal length, the short one above or below, among single ones.
const char* const kTuningChineseUnequalLines =
    "快走\n警察马上就要到这里了|我知道你昨天晚上去了哪里\n别骗我|他不会回来了|"
    "先别说话\n听外面是什么声音|电话打不通\n他的手机一定是没电了|明天见|"
    "你看见桌子上那封信了吗\n是谁写的|等一下\n我还没穿好鞋|雨停了以后我们再出发|"
    "这是我第一次坐飞机\n有点紧张|小心\n地上很滑|谁也不知道他去哪儿了";
const char* const kTuningEnglishUnequalLines =
    "Wait.\nSomeone is coming up the stairs.|The train leaves at noon,\nso pack tonight.|"
    "Nobody saw her leave.|Look at the map again,\nnot at me.|Run!\nThe bridge is giving way!|"
    "Keep the change.|We walked for hours\nuntil the road ran out.|Quiet now.\nThe baby sleeps.|"
    "The shop was closed\nwhen we got there.|Tell me the truth.\nAll of it.|See you soon.";
// Lines that begin with 一, hold characters of flat strokes alone, or end in a question, and the
// replies that come alone between pauses.
const char* const kTuningChineseFlatStrokes =
    "一路平安，早点回来|一会儿我给你打电话|三天以后再说吧|二楼的灯还亮着|干杯！\n祝你生日快乐|"
    "一个人去太危险了|你明天还来吗？|这是谁的雨伞？|十二点以前到家|王先生在三号门等你|"
    "他上个月去了上海\n工作还顺利吗？|土豆和白菜都卖完了|五十块钱够不够？|一共三百二十块";
const char* const kTuningChineseLoneReplies = "嗯|是|好|嗯。|是吗？|好。|嗯|三？";
// Short replies of one to six letters or signs, as are said over any picture.
const char* const kTuningEnglishShortReplies = "Maybe.|Right.|No!|Sure.|Why?|Okay.|Fine.|Go.";
const char* const kTuningChineseShortReplies = "啊？|谢谢|好的。|走吧|真的？|来了|对。|行";
// Two speakers' lines, each led by a dash set close before it, a dash pair in a line, lines that
// begin with or hold 一, and replies of one character.
const char* const kTuningChineseDashes =
    "-你去哪儿？\n-我去买菜。|他本来想说——算了，不提了|一会儿我们在车站见|-谁在外面？\n-是我。|"
    "-快跑！|等一等——你听我说|我一直在等你的电话|-你饿不饿？\n-有一点。|我想告诉你——没什么|"
    "-走吧\n-再等我一下|一年又一年过去了|他们——其实都知道";
const char* const kTuningChineseOneCharacterReplies = "嗯|行。|走|来|啊？|好。|行|嗯。";
// Nothing but short replies, most of them held for a second or more.
const char* const kTuningEnglishHeldReplies =
    "Stop!|Maybe.|Come here.|No!|Wait.|Okay, go.|Sure?|Thanks.|Never.|Why not?|Hush.|Fine.";
const char* const kTuningChineseHeldReplies =
    "等等！|好吧。|过来。|不行！|快走|真的吗？|谢谢。|别动|是你？|算了吧|嗯。|再见";

// Lines that end in a stop of every kind, begin with a capital I, or are a word or two, for small
// light faces.
const char* const kTuningStops =
    "Ivy wants to ride the old pony.|It's Ivo!|Inside, all of you!|Is the gate still open?|"
    "I found the map in his coat.|Hurry, the bus is leaving!|I told them, didn't I?|"
    "Ian forgot his keys again.|We'll miss the ferry.|Look at the sky!|I'd rather walk home.|"
    "Is it broken?|Iona sang at the wedding.|Enough!|I'm sorry, I forgot your coat.|"
    "Bring the dog back before noon.";
const char* const kTuningStopReplies =
    "I'm out.|I see.|Indeed!|It's Ida!|Ivo?|In here!|Ice.|I can.";
// Replies typed in small letters, as a whisper, a line carried over from the one before, or a
// word said under the breath is, each said between two lines.
const char* const kTuningSmallReplies =
    "yes.|no way|really?|and then?|maybe not.|right.|um, fine|not yet|hmm?|go on";

// Another part of the fractal, panned otherwise.
const Look kTuningFractal{"spirals", true,
                          "[still]loop=loop=-1:size=1,setpts=N/24/TB,"
                          "crop=%1:%2:'(iw-ow)/2*(1+cos(t/2))':'(ih-oh)/2*(1+sin(t/5))'[picture]",
                          "start_x=-0.7746:start_y=0.1242:start_scale=0.005"};
// Seahorses of the fractal, whose bright specks lie close beside the text.
const Look kTuningSeahorses{"seahorses", true,
                            "[still]loop=loop=-1:size=1,setpts=N/24/TB,"
                            "crop=%1:%2:'(iw-ow)/2*(1+sin(t/4))':'(ih-oh)/2*(1+cos(t/3))'[picture]",
                            "start_x=-0.7453:start_y=0.1127:start_scale=0.0065"};
// The seahorses held still, as a shot that does not move, with the text on a part of it.
const Look kTuningSeahorsesStill{"seahorses still", true,
                                 "[still]loop=loop=-1:size=1,setpts=N/24/TB,"
                                 "crop=%1:%2:iw-ow:ih-oh[picture]",
                                 "start_x=-0.7453:start_y=0.1127:start_scale=0.0065"};
// Sunlit foliage that does not sway: bright blobs of white, yellow and green, a few pixels across.
const Look kTuningFoliageStill{
    "foliage still", true,
    "nullsrc=s=%1x%2:r=24,format=gbrp,"
    "geq=r='min(255,120+130*sin(X/5+3*sin(Y/9))*cos(Y/4-X/11))':"
    "g='min(255,170+85*cos(X/4)*sin(Y/6+2*cos(X/13)))':"
    "b='min(255,60+190*pow(max(0,sin(X/5+3*sin(Y/9))*cos(Y/4-X/11)),3))',"
    "noise=alls=6:allf=t,format=yuv420p[picture]"};
// Busy pictures that hold still behind the lines, as a still frame behind a title does: a frame of
// fine cells of an elementary automaton, pale cells two pixels across at 480 lines on a dark
// ground, frozen; and the fractal's filaments at yet another place, held still.
const Look kTuningFrozenCells{
    "frozen cells", true,
    "cellauto=s=427x240:r=24:seed=89:rule=106:random_fill_ratio=0.5,trim=start_frame=48:"
    "end_frame=49,loop=loop=-1:size=1,setpts=N/24/TB,scale=%1:%2:flags=neighbor,format=yuv420p,"
    "lutyuv=y='48+val*0.75',noise=alls=6:allf=t[picture]"};
const Look kTuningFrozenFilaments{"frozen filaments", true,
                                  "[still]loop=loop=-1:size=1,setpts=N/24/TB,"
                                  "crop=%1:%2:(iw-ow)/2:ih-oh[picture]",
                                  "start_x=0.2835:start_y=0.0096:start_scale=0.008"};
const Look kTuningPlain{"plain", false,
                        "color=c=0x4a3424:s=%1x%2:r=24,noise=alls=16:allf=t+u[picture]"};
const Look kTuningLife{"life", true,
                       "life=s=%1x%2:r=24:seed=13:ratio=0.4:mold=8:life_color=0xfff0c0:"
                       "death_color=0x40a040:mold_color=0xc0d0ff,format=yuv420p[life];"
                       "testsrc2=s=%1x%2:r=24[test];"
                       "[test][life]blend=all_mode=lighten,noise=alls=8:allf=t[picture]"};
const Look kTuningCarpet{
    "carpet", true,
    "sierpinski=s=%1x%2:r=24:seed=17:type=carpet:jump=3,format=yuv420p[carpet];"
    "gradients=s=320x180:r=24:seed=7:speed=0.05:n=3:c0=0xffe0a0:c1=0x80a0ff:"
    "c2=0xff80c0,scale=%1:%2[light];"
    "[light][carpet]blend=all_mode=screen[picture]"};
// Leaves in sunlight: small blobs of every green and yellow, swaying.
const Look kTuningLeaves{
    "leaves", true,
    "nullsrc=s=%1x%2:r=24,format=gbrp,"
    "geq=r='150+100*sin(X/9+2*sin(Y/13+T))*cos(Y/7)':g='190+60*cos(X/6-T)*sin(Y/11)':"
    "b='40+40*sin((X+Y)/5)',noise=alls=6:allf=t,format=yuv420p[picture]"};
// A lit room: rows of lamps whose cores are nearly white, over a warm weave, drifting past.
#define VL_LAMP "exp(-(pow(mod(X+40*T,320)-160,2)+pow(mod(Y,180)-120,2))/900)"
const Look kTuningLamps{"lamps", true,
                        "nullsrc=s=%1x%2:r=24,format=gbrp,"
                        "geq=r='min(255,70+200*" VL_LAMP "+30*sin(X/3)*sin(Y/4))':"
                        "g='min(255,50+200*" VL_LAMP "+30*sin(X/3)*sin(Y/4))':"
                        "b='min(255,35+195*" VL_LAMP "+25*sin(X/3)*sin(Y/4))',"
                        "noise=alls=8:allf=t,format=yuv420p[picture]"};
#undef VL_LAMP
// A dark night of cells that are born bright and fade slowly as they die, two pixels across.
const Look kTuningDarkCells{"dark cells", true,
                            "life=s=427x240:r=24:seed=23:ratio=0.35:mold=10:life_color=0xa08060:"
                            "death_color=0x080a12:mold_color=0x1c3450,scale=%1:%2:flags=neighbor,"
                            "format=yuv420p,noise=alls=8:allf=t[picture]"};
// A maze of sharp cells three pixels across at 480 lines, scrolling, under slow coloured light.
const Look kTuningMaze{
    "maze", true,
    "cellauto=s=285x160:r=24:seed=5:rule=30:random_fill_ratio=0.5,scale=%1:%2:flags=neighbor,"
    "format=yuv420p[cells];"
    "gradients=s=320x180:r=24:seed=3:speed=0.04:n=3:c0=0xd09040:c1=0x4080c0:c2=0x90c060,"
    "scale=%1:%2[light];"
    "[light][cells]blend=all_mode=multiply,noise=alls=6:allf=t[picture]"};

// A finer maze, two pixels across, that grows otherwise, under other light.
const Look kTuningFineMaze{
    "fine maze", true,
    "cellauto=s=427x240:r=24:seed=41:rule=45:random_fill_ratio=0.5,scale=%1:%2:flags=neighbor,"
    "format=yuv420p[cells];"
    "gradients=s=320x180:r=24:seed=12:speed=0.05:n=3:c0=0xe0b060:c1=0x60a0e0:c2=0xc070a0,"
    "scale=%1:%2[light];"
    "[light][cells]blend=all_mode=multiply,noise=alls=6:allf=t[picture]"};
// Cells three pixels across at 1080 lines, lit in bright colours, with grain.
const Look kTuningLitCells{
    "lit cells", true,
    "cellauto=s=640x360:r=24:seed=29:rule=110:random_fill_ratio=0.45,scale=%1:%2:flags=neighbor,"
    "format=yuv420p[cells];"
    "gradients=s=320x180:r=24:seed=9:speed=0.03:n=4:c0=0xf0c070:c1=0x70e0f0:c2=0xf090e0:"
    "c3=0xc0f090,scale=%1:%2[light];"
    "[light][cells]blend=all_mode=multiply,noise=alls=10:allf=t+u[picture]"};
// A dark night of pale cells three pixels across, which die at once.
const Look kTuningNightCells{"night cells", true,
                             "life=s=285x160:r=24:seed=31:ratio=0.3:mold=0:life_color=0xd0d8e0:"
                             "death_color=0x10141c,scale=%1:%2:flags=neighbor,"
                             "format=yuv420p,noise=alls=8:allf=t[picture]"};
// A night of warm cells two pixels across that die at once, growing otherwise, with more grain.
const Look kTuningEmberCells{"ember cells", true,
                             "life=s=427x240:r=24:seed=37:ratio=0.32:mold=0:life_color=0xe8c8a0:"
                             "death_color=0x160e0a,scale=%1:%2:flags=neighbor,"
                             "format=yuv420p,noise=alls=10:allf=t[picture]"};
// Pale cells three pixels across on a dark ground, each ringed by dark ones, with mould.
const Look kTuningPaleCells{"pale cells", true,
                            "life=s=285x160:r=24:seed=17:ratio=0.3:mold=5:life_color=0xd0e4f8:"
                            "death_color=0x121830:mold_color=0x587088,scale=%1:%2:flags=neighbor,"
                            "format=yuv420p,noise=alls=6:allf=t[picture]"};
// Plain grey grounds of light grain about as dark as the outline of a subtitle, and a bright
// pattern of coloured bars, for text that casts a shadow and has no outline.
const Look kTuningGrey92{"grey 0x5c", false,
                         "color=c=0x5c5c5c:s=%1x%2:r=24,noise=alls=6:allf=u[picture]"};
const Look kTuningGrey94{"grey 0x5e", false,
                         "color=c=0x5e5e5e:s=%1x%2:r=24,noise=alls=6:allf=u[picture]"};
const Look kTuningGrey96{"grey 0x60", false,
                         "color=c=0x606060:s=%1x%2:r=24,noise=alls=6:allf=u[picture]"};
const Look kTuningGrey98{"grey 0x62", false,
                         "color=c=0x626262:s=%1x%2:r=24,noise=alls=8:allf=t+u[picture]"};
const Look kTuningBars{"bars", true, "testsrc2=s=%1x%2:r=24[picture]"};
// Plain mid-grey grounds, nearly as bright as the thin strokes of a small light face.
const Look kTuningGrey80{"grey 0x50", false,
                         "color=c=0x505050:s=%1x%2:r=24,noise=alls=6:allf=t+u[picture]"};
const Look kTuningGrey90{"grey 0x5a", false,
                         "color=c=0x5a5a5a:s=%1x%2:r=24,noise=alls=8:allf=u[picture]"};
const Look kTuningGrey110{"grey 0x6e", false,
                          "color=c=0x6e6e6e:s=%1x%2:r=24,noise=alls=6:allf=t+u[picture]"};
const Look kTuningGrey72{"grey 0x48", false,
                         "color=c=0x484848:s=%1x%2:r=24,noise=alls=6:allf=t+u[picture]"};
const Look kTuningGrey100{"grey 0x64", false,
                          "color=c=0x646464:s=%1x%2:r=24,noise=alls=8:allf=u[picture]"};
const Look kTuningGrey112{"grey 0x70", false,
                          "color=c=0x707070:s=%1x%2:r=24,noise=alls=6:allf=t+u[picture]"};
// Sparse cream cells over green mould that spreads across a mid-brown ground.
const Look kTuningMouldLife{"life on mould", true,
                            "life=s=%1x%2:r=24:seed=29:ratio=0.08:mold=6:life_color=0xfff0c8:"
                            "death_color=0x9a8266:mold_color=0x50a050,format=yuv420p,"
                            "noise=alls=6:allf=t[picture]"};
// Large, soft cells of a cellular automaton in pale yellow and deep violet, scrolling, under
// grain: most of the band is nearly as bright as the text, and its outline's dark is all that
// stands out.
const Look kTuningBrightCells{"bright cells", true,
                              "cellauto=s=214x120:r=24:seed=19:rule=90:random_fill_ratio=0.5,"
                              "scale=%1:%2:flags=neighbor,format=gbrp,"
                              "geq=r='if(gt(r(X,Y),127),250,60)':g='if(gt(g(X,Y),127),240,30)':"
                              "b='if(gt(b(X,Y),127),170,110)',gblur=sigma=2,format=yuv420p,"
                              "noise=alls=8:allf=t+u[picture]"};
// White cells two pixels across that live and die on a light grey ground, with grain.
const Look kTuningWhiteCells{"white cells", true,
                             "life=s=427x240:r=24:seed=37:ratio=0.35:mold=0:life_color=0xffffff:"
                             "death_color=0xa8a8a8,scale=%1:%2:flags=neighbor,format=yuv420p,"
                             "noise=alls=6:allf=t[picture]"};
// The seahorses of the fractal, zoomed in and out on slowly.
const Look kTuningZoom{"zoom", true,
                       "[still]loop=loop=-1:size=1,setpts=N/24/TB,"
                       "zoompan=z='1.05+0.45*(1-cos(on/48))':d=1:x='iw/2-iw/zoom/2':"
                       "y='ih-ih/zoom':s=%1x%2:fps=24[picture]",
                       "start_x=-0.7453:start_y=0.1127:start_scale=0.0065"};

// Mazes grown by a game of life whose cells survive beside one to five others: near-white walls
// one cell wide on a dark ground, a cell apart, as bright as the text and touching its outline or
// shadow. Cells three pixels across at 480 lines, and two pixels across.
const Look kTuningBrightMaze{"bright maze", true,
                             "life=s=285x160:r=24:seed=57:rule=B3/S12345:ratio=0.4:"
                             "life_color=0xf4f0e4:death_color=0x2c3444,scale=%1:%2:flags=neighbor,"
                             "format=yuv420p,noise=alls=6:allf=t[picture]"};
const Look kTuningWhiteMaze{"white maze", true,
                            "life=s=427x240:r=24:seed=83:rule=B3/S1234:ratio=0.35:"
                            "life_color=0xe4ecf4:death_color=0x3a3228,scale=%1:%2:flags=neighbor,"
                            "format=yuv420p,noise=alls=6:allf=t[picture]"};
// A dark ground under heavy grain that changes in every frame, as a film shot in low light.
const Look kTuningHeavyGrain{"heavy grain", false,
                             "color=c=0x2d2d2d:s=%1x%2:r=24,noise=alls=24:allf=t+u[picture]"};
// A grainy olive ground, a dark blue-grey one, and small mossy tufts of dark and light green.
const Look kTuningGrainyOlive{"grainy olive", false,
                              "color=c=0x5b6330:s=%1x%2:r=24,noise=alls=14:allf=t+u[picture]"};
const Look kTuningSlate{"slate", false,
                        "color=c=0x444c56:s=%1x%2:r=24,noise=alls=5:allf=t+u[picture]"};
const Look kTuningMossTufts{"moss tufts", true,
                            "nullsrc=s=%1x%2:r=24,format=gbrp,"
                            "geq=r='55+35*sin(X/3+T)*cos(Y/4)':g='95+55*sin(X/5-Y/3)*cos(X/2+T)':"
                            "b='35+25*cos((X-Y)/4)',noise=alls=10:allf=t,format=yuv420p[picture]"};
// White cells of life on a light grey ground, nearly as bright as text everywhere.
const Look kTuningWhiteLife{"white life", true,
                            "life=s=%1x%2:r=24:seed=37:ratio=0.45:life_color=0xffffff:"
                            "death_color=0xc8c8c8,format=yuv420p,noise=alls=6:allf=t[picture]"};
// More mazes of walls a cell wide on a dark ground, grown otherwise: cream walls of cells three
// pixels across at 480 lines, pale blue ones two pixels across at 720, warm white ones four
// pixels across at 720 and three at 1080, and grey-white ones two pixels across at 480.
const Look kTuningCreamMaze{"cream maze", true,
                            "life=s=285x160:r=24:seed=101:rule=B3/S1234:ratio=0.38:"
                            "life_color=0xf0e6c8:death_color=0x262a34,scale=%1:%2:flags=neighbor,"
                            "format=yuv420p,noise=alls=6:allf=t[picture]"};
const Look kTuningBlueMaze{"blue maze", true,
                           "life=s=640x360:r=24:seed=113:rule=B3/S12345:ratio=0.42:"
                           "life_color=0xdce8fa:death_color=0x30302c,scale=%1:%2:flags=neighbor,"
                           "format=yuv420p,noise=alls=6:allf=t[picture]"};
const Look kTuningWideMaze{"wide maze", true,
                           "life=s=320x180:r=24:seed=127:rule=B3/S1234:ratio=0.36:"
                           "life_color=0xf8f0e0:death_color=0x34302c,scale=%1:%2:flags=neighbor,"
                           "format=yuv420p,noise=alls=6:allf=t[picture]"};
const Look kTuningFineGreyMaze{"fine grey maze", true,
                               "life=s=427x240:r=24:seed=131:rule=B3/S12345:ratio=0.4:"
                               "life_color=0xe8e8e8:death_color=0x2a2e2a,scale=%1:%2:"
                               "flags=neighbor,format=yuv420p,noise=alls=6:allf=t[picture]"};
const Look kTuningLargeMaze{"large maze", true,
                            "life=s=640x360:r=24:seed=137:rule=B3/S1234:ratio=0.4:"
                            "life_color=0xf2f2ea:death_color=0x2c3038,scale=%1:%2:flags=neighbor,"
                            "format=yuv420p,noise=alls=6:allf=t[picture]"};

// Colour bars of a test card, bright ones beside dark ones and a dark strip below, with grain:
// white text over them stands on bright and on dark ground in one line.
const Look kTuningTestCard{"test card", true,
                           "smptebars=s=%1x%2:r=24,noise=alls=8:allf=t+u[picture]"};
// Finer cells of another automaton, lit by other moving colours, with grain.
const Look kTuningGlowCells{
    "glow cells", true,
    "gradients=s=320x180:r=24:seed=21:speed=0.04:n=4:c0=0xf0e070:c1=0x70b0ff:"
    "c2=0xff7070:c3=0x90ffb0,scale=%1:%2[light];"
    "cellauto=s=%1x%2:r=24:seed=43:rule=150:random_fill_ratio=0.45,format=yuv420p[cells];"
    "[light][cells]blend=all_mode=screen,noise=alls=10:allf=t+u[picture]"};
// Fine cells of an elementary automaton, two pixels across, that scroll down and darken a bright
// drifting gradient.
const Look kTuningDimmedCells{
    "dimmed cells", true,
    "gradients=s=320x180:r=24:seed=29:speed=0.05:n=3:c0=0xfff4d0:c1=0xd0f0ff:c2=0xffd8e8,"
    "scale=%1:%2[light];"
    "cellauto=s=427x240:r=24:seed=31:rule=110:random_fill_ratio=0.5,scale=%1:%2:flags=neighbor,"
    "format=yuv420p,lutyuv=y='128+val/2'[cells];"
    "[light][cells]blend=all_mode=multiply,noise=alls=6:allf=t[picture]"};
// The fractal's edge at another place, bright filaments in every colour, panned slowly.
const Look kTuningFilaments{"filaments", true,
                            "[still]loop=loop=-1:size=1,setpts=N/24/TB,"
                            "crop=%1:%2:'(iw-ow)/2*(1+sin(t/5))':'(ih-oh)/2*(1+cos(t/3))'[picture]",
                            "start_x=-0.1011:start_y=0.9563:start_scale=0.004"};
// A maze of the same growth with walls two pixels across at 720 lines, pale on a dark blue ground.
const Look kTuningNarrowMaze{"narrow maze", true,
                             "life=s=640x360:r=24:seed=61:rule=B3/S12345:ratio=0.4:"
                             "life_color=0xf0f4f8:death_color=0x202838,scale=%1:%2:flags=neighbor,"
                             "format=yuv420p,noise=alls=6:allf=t[picture]"};
// Mazes for text with a shadow and no outline, grown otherwise again: pale green-white walls two
// pixels across at 720 lines, sand-white ones four pixels across at 1080, and mint ones three
// pixels across at 480.
const Look kTuningPaleMaze{"pale maze", true,
                           "life=s=640x360:r=24:seed=149:rule=B3/S12345:ratio=0.4:"
                           "life_color=0xeef2e8:death_color=0x283034,scale=%1:%2:flags=neighbor,"
                           "format=yuv420p,noise=alls=6:allf=t[picture]"};
const Look kTuningSandMaze{"sand maze", true,
                           "life=s=480x270:r=24:seed=163:rule=B3/S1234:ratio=0.38:"
                           "life_color=0xf6ecd8:death_color=0x302c34,scale=%1:%2:flags=neighbor,"
                           "format=yuv420p,noise=alls=6:allf=t[picture]"};
const Look kTuningMintMaze{"mint maze", true,
                           "life=s=285x160:r=24:seed=173:rule=B3/S12345:ratio=0.42:"
                           "life_color=0xe0f4ec:death_color=0x2c2830,scale=%1:%2:flags=neighbor,"
                           "format=yuv420p,noise=alls=6:allf=t[picture]"};

// Mazes of walls a cell wide whose ground is nearly as dark as an outline, grown from other seeds
// and rules: grey walls of cells three pixels across at 480 lines, amber ones four pixels across
// at 1080, and pale green ones three pixels across at 720 and two at 480.
const Look kTuningGreyMaze{"grey maze", true,
                           "life=s=285x160:r=24:seed=149:rule=B3/S12345:ratio=0.4:"
                           "life_color=0xd8dce0:death_color=0x383c40,scale=%1:%2:flags=neighbor,"
                           "format=yuv420p,noise=alls=6:allf=t[picture]"};
const Look kTuningAmberMaze{"amber maze", true,
                            "life=s=480x270:r=24:seed=163:rule=B3/S1234:ratio=0.38:"
                            "life_color=0xf4e4c0:death_color=0x1e2228,scale=%1:%2:flags=neighbor,"
                            "format=yuv420p,noise=alls=6:allf=t[picture]"};
// Fine cells of an elementary automaton, at 360 lines two pixels across, pale over a dusky ground.
const Look kTuningHalfCells{"half cells", true,
                            "cellauto=s=320x180:r=24:seed=61:rule=150:random_fill_ratio=0.5,"
                            "scale=%1:%2:flags=neighbor,format=gbrp,"
                            "geq=r='if(gt(r(X,Y),127),225,70)':g='if(gt(g(X,Y),127),230,62)':"
                            "b='if(gt(b(X,Y),127),210,80)',format=yuv420p,noise=alls=8:allf=t+u"
                            "[picture]"};
const Look kTuningGreenMaze{"green maze", true,
                            "life=s=427x240:r=24:seed=173:rule=B3/S123:ratio=0.4:"
                            "life_color=0xe0f0e0:death_color=0x243024,scale=%1:%2:flags=neighbor,"
                            "format=yuv420p,noise=alls=6:allf=t[picture]"};

// Mazes of walls a cell wide as bright as white text, on dark grounds, grown by rules whose
// corridors run long and straight: cells two pixels across at 720 lines and three at 1080 on dark
// slate, two pixels across at 480 lines and three at 720 on maroon, and two at 1080 on olive.
const Look kTuningSlateMaze{"slate maze", true,
                            "life=s=640x360:r=24:seed=229:rule=B37/S1234:ratio=0.4:"
                            "life_color=0xf6f6fa:death_color=0x1e2a2c,scale=%1:%2:flags=neighbor,"
                            "format=yuv420p,noise=alls=6:allf=t[picture]"};
const Look kTuningMaroonMaze{"maroon maze", true,
                             "life=s=427x240:r=24:seed=223:rule=B38/S12345:ratio=0.4:"
                             "life_color=0xfcf8f0:death_color=0x3a2228,scale=%1:%2:flags=neighbor,"
                             "format=yuv420p,noise=alls=6:allf=t[picture]"};
const Look kTuningOliveMaze{"olive maze", true,
                            "life=s=960x540:r=24:seed=241:rule=B38/S12345:ratio=0.4:"
                            "life_color=0xfafaf6:death_color=0x2e3020,scale=%1:%2:flags=neighbor,"
                            "format=yuv420p,noise=alls=6:allf=t[picture]"};
// Mazes of walls a cell wide as bright as white text that fill the frame, on dark grounds under
// grain, grown by other rules: cells two pixels across on navy and three on dark green at 480
// lines, and two at 360 lines on deep plum.
const Look kTuningNavyMaze{"navy maze", true,
                           "life=s=427x240:r=24:seed=251:rule=B378/S12345:ratio=0.4:"
                           "life_color=0xfafafa:death_color=0x1a2244,scale=%1:%2:flags=neighbor,"
                           "format=yuv420p,noise=alls=8:allf=t+u[picture]"};
const Look kTuningForestMaze{"forest maze", true,
                             "life=s=285x160:r=24:seed=263:rule=B38/S1234:ratio=0.4:"
                             "life_color=0xfcfcf8:death_color=0x1e3020,scale=%1:%2:flags=neighbor,"
                             "format=yuv420p,noise=alls=8:allf=t+u[picture]"};
const Look kTuningPlumMaze{"plum maze", true,
                           "life=s=320x180:r=24:seed=269:rule=B3/S1235:ratio=0.4:"
                           "life_color=0xf8f8fc:death_color=0x2c1a30,scale=%1:%2:flags=neighbor,"
                           "format=yuv420p,noise=alls=8:allf=t+u[picture]"};
// More mazes of walls a cell wide as bright as white text that fill the frame, under grain, grown
// by other rules from other seeds: cells three pixels across at 720 lines and two at 480 on a
// dark blue-green ground, and four and a half at 1080 lines and two at 480 on dark violet.
const Look kTuningIceMaze{"ice maze", true,
                          "life=s=427x240:r=24:seed=277:rule=B37/S12345:ratio=0.4:"
                          "life_color=0xf4f8fc:death_color=0x183038,scale=%1:%2:flags=neighbor,"
                          "format=yuv420p,noise=alls=8:allf=t+u[picture]"};
const Look kTuningHeatherMaze{"heather maze", true,
                              "life=s=427x240:r=24:seed=283:rule=B3/S1234:ratio=0.42:"
                              "life_color=0xfaf6fc:death_color=0x2a2438,scale=%1:%2:"
                              "flags=neighbor,format=yuv420p,noise=alls=8:allf=t+u[picture]"};

// Mazes of tinted walls a cell wide, a little dimmer than white text, that fill the frame under
// grain: cream walls two pixels across at 480 lines on dark teal, three at 720, and pale lilac
// ones three pixels across at 480 lines on dark grey.
const Look kTuningTealMaze{"teal maze", true,
                           "life=s=427x240:r=24:seed=307:rule=B3/S12345:ratio=0.4:"
                           "life_color=0xf0e6c8:death_color=0x1e3a3c,scale=%1:%2:flags=neighbor,"
                           "format=yuv420p,noise=alls=8:allf=t+u[picture]"};
const Look kTuningLilacMaze{"lilac maze", true,
                            "life=s=285x160:r=24:seed=311:rule=B3/S1234:ratio=0.4:"
                            "life_color=0xe4dcf0:death_color=0x303234,scale=%1:%2:flags=neighbor,"
                            "format=yuv420p,noise=alls=8:allf=t+u[picture]"};

// Mazes of walls a cell wide, tinted or as bright as white text, that fill the frame under grain,
// grown from other seeds: sand walls two pixels across at 480 lines and three at 720 on dark
// rust, lilac ones three pixels across at 480 lines on dusky blue, near-white ones four pixels
// across at 480 lines on dark moss, and pale sage ones two pixels across at 480 lines and three at
// 720 on charcoal.
const Look kTuningRustMaze{"rust maze", true,
                           "life=s=427x240:r=24:seed=331:rule=B3/S12345:ratio=0.4:"
                           "life_color=0xeedcb8:death_color=0x3a2218,scale=%1:%2:flags=neighbor,"
                           "format=yuv420p,noise=alls=8:allf=t+u[picture]"};
const Look kTuningDuskMaze{"dusk maze", true,
                           "life=s=285x160:r=24:seed=337:rule=B3/S1234:ratio=0.4:"
                           "life_color=0xe0d4f0:death_color=0x1c2030,scale=%1:%2:flags=neighbor,"
                           "format=yuv420p,noise=alls=8:allf=t+u[picture]"};
const Look kTuningLinenMaze{"linen maze", true,
                            "life=s=213x120:r=24:seed=347:rule=B3/S12345:ratio=0.4:"
                            "life_color=0xf8f4ea:death_color=0x202a1c,scale=%1:%2:flags=neighbor,"
                            "format=yuv420p,noise=alls=8:allf=t+u[picture]"};
const Look kTuningSageMaze{"sage maze", true,
                           "life=s=427x240:r=24:seed=353:rule=B3/S1234:ratio=0.42:"
                           "life_color=0xe6ecd4:death_color=0x262626,scale=%1:%2:flags=neighbor,"
                           "format=yuv420p,noise=alls=8:allf=t+u[picture]"};

// Bright, busy grounds nearly as bright as white text, on which a thin outline is all that parts
// the text from the picture: sunlit leaves in yellow-green light, swaying; a hedge in the sun,
// finer and still; pale blossoms against a bright sky, drifting; and fine pale cells two pixels
// across at 360 lines over a light ground.
const Look kTuningSunlitLeaves{
    "sunlit leaves", true,
    "nullsrc=s=%1x%2:r=24,format=gbrp,"
    "geq=r='175+55*sin(X/4+2*sin(Y/7+T/2))*cos(Y/5-T/3)':g='205+40*cos(X/5-T/2)*sin(Y/6+X/17)':"
    "b='90+60*sin((X-Y)/6+T)',noise=alls=6:allf=t,format=yuv420p[picture]"};
const Look kTuningHedge{"hedge", true,
                        "nullsrc=s=%1x%2:r=24,format=gbrp,"
                        "geq=r='150+50*sin(X/2.3+3*sin(Y/3.1))*cos(Y/2.7-X/5)':"
                        "g='185+45*cos(X/3.3)*sin(Y/2.1+2*cos(X/7))':b='70+40*sin((X+2*Y)/3)',"
                        "noise=alls=6:allf=t,format=yuv420p[picture]"};
const Look kTuningBlossoms{
    "blossoms", true,
    "nullsrc=s=%1x%2:r=24,format=gbrp,"
    "geq=r='225+25*sin(X/3+2*cos(Y/5+T/3))':g='185+50*sin((X+9*T)/3.5)*cos(Y/4+sin(X/9))':"
    "b='205+40*cos(X/6+Y/5-T/2)',noise=alls=6:allf=t,format=yuv420p[picture]"};
const Look kTuningPaleHalfCells{"pale half cells", true,
                                "cellauto=s=320x180:r=24:seed=71:rule=30:random_fill_ratio=0.5,"
                                "scale=%1:%2:flags=neighbor,format=gbrp,"
                                "geq=r='if(gt(r(X,Y),127),245,150)':g='if(gt(g(X,Y),127),240,"
                                "175)':b='if(gt(b(X,Y),127),220,120)',format=yuv420p,"
                                "noise=alls=8:allf=t+u[picture]"};

// Ming faces over bright, busy pictures: a room lit by warm lamps whose walls are nearly as bright
// as white text, with a fine weave; fine cells one pixel across of an elementary automaton, lit
// by bright drifting light; and an orchard of pale leaves in the sun, swaying.
#define VL_LAMP "exp(-(pow(mod(X+30*T,260)-130,2)+pow(mod(Y+8*T,150)-95,2))/700)"
const Look kTuningBrightRoom{"bright room", true,
                             "nullsrc=s=%1x%2:r=24,format=gbrp,"
                             "geq=r='min(255,170+90*" VL_LAMP "+25*sin(X/2.5)*sin(Y/3.5))':"
                             "g='min(255,145+100*" VL_LAMP "+25*sin(X/2.5)*sin(Y/3.5))':"
                             "b='min(255,105+130*" VL_LAMP "+20*sin(X/2.5)*sin(Y/3.5))',"
                             "noise=alls=8:allf=t,format=yuv420p[picture]"};
#undef VL_LAMP
const Look kTuningSunCells{
    "sun cells", true,
    "gradients=s=320x180:r=24:seed=47:speed=0.04:n=4:c0=0xffe890:c1=0xa0e0ff:c2=0xffa0b0:"
    "c3=0xd0ffa0,scale=%1:%2[light];"
    "cellauto=s=%1x%2:r=24:seed=53:rule=105:random_fill_ratio=0.5,format=yuv420p[cells];"
    "[light][cells]blend=all_mode=screen,noise=alls=10:allf=t+u[picture]"};
const Look kTuningOrchard{
    "orchard", true,
    "nullsrc=s=%1x%2:r=24,format=gbrp,"
    "geq=r='min(255,185+60*sin(X/3.5+2*cos(Y/6+T/2))*cos(Y/4.5+X/19))':"
    "g='min(255,200+50*cos(X/4.2+T/3)*sin(Y/5+2*sin(X/11)))':b='120+70*sin((X+Y)/4.5-T)',"
    "noise=alls=6:allf=t,format=yuv420p[picture]"};
// A lit room at 360 lines: bright warm walls with the shelves and frames of a room, and small
// lamps whose cores are white, drifting past; and a picture strewn with bright spots a few pixels
// across, as of sun through leaves or lights of a town, on a mid-bright ground.
#define VL_LAMP "exp(-(pow(mod(X+30*T,150)-75,2)+pow(mod(Y+5*T,90)-70,2))/90)"
const Look kTuningLitRoom{
    "lit room", true,
    "nullsrc=s=%1x%2:r=24,format=gbrp,"
    "geq=r='min(255,165+40*sin(X/23)+30*gt(sin(Y/7+X/41),0.7)+200*" VL_LAMP "+20*sin(X/2.7))':"
    "g='min(255,135+35*sin(X/23)+25*gt(sin(Y/7+X/41),0.7)+200*" VL_LAMP "+20*sin(X/2.7))':"
    "b='min(255,95+25*sin(X/23)+20*gt(sin(Y/7+X/41),0.7)+180*" VL_LAMP "+15*sin(X/2.7))',"
    "noise=alls=6:allf=t,format=yuv420p[picture]"};
#undef VL_LAMP
#define VL_SPOT "gt(sin(X/2.9+T)*sin(Y/3.3-X/7.1)*cos((X+2*Y)/5.2+T/2),0.6)"
const Look kTuningSpots{"bright spots", true,
                        "nullsrc=s=%1x%2:r=24,format=gbrp,"
                        "geq=r='min(255,110+40*sin(X/31+T)+150*" VL_SPOT ")':"
                        "g='min(255,105+30*cos(Y/17)+150*" VL_SPOT ")':"
                        "b='min(255,80+30*sin((X-Y)/29)+160*" VL_SPOT ")',"
                        "noise=alls=6:allf=t,format=yuv420p[picture]"};
#undef VL_SPOT
// Lamps in a row along the line of text at 360 lines, their white cores as wide as a letter,
// drifting past behind it over a warm wall.
#define VL_LAMP "exp(-(pow(mod(X+30*T,110)-55,2)+pow(Y-335,2))/150)"
const Look kTuningLampRow{"lamp row", true,
                          "nullsrc=s=%1x%2:r=24,format=gbrp,"
                          "geq=r='min(255,190+40*sin(X/23)+240*" VL_LAMP ")':"
                          "g='min(255,160+35*sin(X/23)+240*" VL_LAMP ")':"
                          "b='min(255,110+25*sin(X/23)+220*" VL_LAMP ")',"
                          "noise=alls=6:allf=t,format=yuv420p[picture]"};
#undef VL_LAMP
// Plain grounds of moss and khaki, for light faces that rise and fade.
const Look kTuningMoss{"moss", false,
                       "color=c=0x46502c:s=%1x%2:r=24,noise=alls=10:allf=t+u[picture]"};
const Look kTuningKhaki{"khaki", false,
                        "color=c=0x5a5434:s=%1x%2:r=24,noise=alls=8:allf=t+u[picture]"};

// Bright, busy grounds behind small Chinese with a thin outline, other than those above: fine
// cells of another elementary automaton, one pixel across, under pale drifting light; a hedge in
// full sun, finer and brighter; and a hall lit by broad lamps over a fine weave, drifting past.
const Look kTuningPaleCells360{
    "pale fine cells", true,
    "gradients=s=320x180:r=24:seed=59:speed=0.05:n=4:c0=0xfff0a0:c1=0xb0d0ff:c2=0xffb0c0:"
    "c3=0xc0ffb0,scale=%1:%2[light];"
    "cellauto=s=%1x%2:r=24:seed=67:rule=73:random_fill_ratio=0.45,format=yuv420p[cells];"
    "[light][cells]blend=all_mode=screen,noise=alls=10:allf=t+u[picture]"};
const Look kTuningSunnyHedge{
    "sunny hedge", true,
    "nullsrc=s=%1x%2:r=24,format=gbrp,"
    "geq=r='170+55*sin(X/2.1+2*sin(Y/2.9))*cos(Y/2.5-X/6)':"
    "g='200+40*cos(X/3.1)*sin(Y/2.3+2*cos(X/6))':"
    "b='90+50*sin((2*X+Y)/3.4)',noise=alls=6:allf=t,format=yuv420p[picture]"};
// Fine bright cells of other elementary automata under bright drifting light, on which single
// frames of the whole picture read far worse than a band's median: cells a pixel across, and
// cells two pixels across scaled up sharply.
const Look kTuningFineSunCells{
    "fine sun cells", true,
    "gradients=s=320x180:r=24:seed=89:speed=0.05:n=4:c0=0xfff4b0:c1=0xb8e0ff:c2=0xffc0a8:"
    "c3=0xd8ffc0,scale=%1:%2[light];"
    "cellauto=s=%1x%2:r=24:seed=97:rule=126:random_fill_ratio=0.5,format=yuv420p[cells];"
    "[light][cells]blend=all_mode=screen,noise=alls=10:allf=t+u[picture]"};
const Look kTuningCoarseSunCells{
    "coarse sun cells", true,
    "gradients=s=320x180:r=24:seed=103:speed=0.04:n=4:c0=0xffe8c0:c1=0xc0f0ff:c2=0xf0c0ff:"
    "c3=0xe0ffb0,scale=%1:%2[light];"
    "cellauto=s=320x180:r=24:seed=107:rule=18:random_fill_ratio=0.5,scale=%1:%2:flags=neighbor,"
    "format=yuv420p[cells];"
    "[light][cells]blend=all_mode=screen,noise=alls=10:allf=t+u[picture]"};
const Look kTuningPaleSunCells{
    "pale sun cells", true,
    "gradients=s=320x180:r=24:seed=109:speed=0.05:n=3:c0=0xfff8d0:c1=0xd0f0ff:c2=0xffd8e8,"
    "scale=%1:%2[light];"
    "cellauto=s=%1x%2:r=24:seed=113:rule=146:random_fill_ratio=0.5,format=yuv420p[cells];"
    "[light][cells]blend=all_mode=screen,noise=alls=10:allf=t+u[picture]"};
#define VL_LAMP "exp(-(pow(mod(X+25*T,300)-150,2)+pow(mod(Y+6*T,170)-110,2))/800)"
const Look kTuningLitHall{"lit hall", true,
                          "nullsrc=s=%1x%2:r=24,format=gbrp,"
                          "geq=r='min(255,180+80*" VL_LAMP "+20*sin(X/2.2)*sin(Y/3.1))':"
                          "g='min(255,155+90*" VL_LAMP "+20*sin(X/2.2)*sin(Y/3.1))':"
                          "b='min(255,115+120*" VL_LAMP "+18*sin(X/2.2)*sin(Y/3.1))',"
                          "noise=alls=8:allf=t,format=yuv420p[picture]"};
#undef VL_LAMP
// Fine cells of another elementary automaton, one pixel across, under drifting magenta, violet
// and pink light, whose pale hues are as bright as yellow text and hold none of its yellow.
const Look kTuningVioletCells{
    "violet cells", true,
    "gradients=s=320x180:r=24:seed=71:speed=0.05:n=3:c0=0xff90ff:c1=0x9890ff:c2=0xffa0d8,"
    "scale=%1:%2[light];"
    "cellauto=s=%1x%2:r=24:seed=79:rule=22:random_fill_ratio=0.5,format=yuv420p[cells];"
    "[light][cells]blend=all_mode=screen,noise=alls=10:allf=t+u[picture]"};
// Light drifting among pale yellow, cyan and pink, and through bright greens between them, over
// grey triangles of an elementary automaton two pixels across; its pale yellow is of yellow
// text's hue and brighter than it, and its greens nearly as bright.
const Look kTuningPastelTriangles{
    "pastel triangles", true,
    "gradients=s=320x180:r=24:seed=83:speed=0.05:n=3:c0=0xfff4a0:c1=0x98f4ff:c2=0xffb0e8,"
    "scale=%1:%2[light];"
    "cellauto=s=640x360:r=24:seed=89:rule=126:random_fill_ratio=0.4,scale=%1:%2:flags=neighbor,"
    "format=rgb24,lutrgb=r='255-val*100/255':g='255-val*100/255':b='255-val*96/255'[cells];"
    "[light][cells]blend=all_mode=multiply,noise=alls=10:allf=t+u[picture]"};

Film inFace(int height, const Look* look, const char* font, int textPixels)
{
    return {.language = "zh",
            .height = height,
            .look = look,
            .font = font,
            .textPixels = textPixels,
            .lines = kTuningChineseTwoLines,
            .replies = kTuningChineseReplies};
}

// The same, of lines of flat strokes and questions.
Film ofFlatStrokes(int height, const Look* look, const char* font, int textPixels)
{
    Film film = inFace(height, look, font, textPixels);
    film.lines = kTuningChineseFlatStrokes;
    film.replies = kTuningChineseLoneReplies;
    return film;
}

// The same, of speakers' dashes and dash pairs, and replies of one character.
Film ofDashes(int height, const Look* look, const char* font, int textPixels)
{
    Film film = inFace(height, look, font, textPixels);
    film.lines = kTuningChineseDashes;
    film.replies = kTuningChineseOneCharacterReplies;
    return film;
}

// Subtitles of two lines of unequal length among single ones, and short replies.
Film withUnequalLines(const char* language, int height, const Look* look, const char* font,
                      int textPixels)
{
    const bool english = QString(language) == "en";
    return {.language = language,
            .height = height,
            .look = look,
            .font = font,
            .textPixels = textPixels,
            .lines = english ? kTuningEnglishUnequalLines : kTuningChineseUnequalLines,
            .replies = english ? kTuningEnglishShortReplies : kTuningChineseShortReplies};
}

// The same, with an outline of `outlinePixels`.
Film unequalAndOutlined(const char* language, int height, const Look* look, const char* font,
                        int textPixels, double outlinePixels)
{
    Film film = withUnequalLines(language, height, look, font, textPixels);
    film.outlinePixels = outlinePixels;
    return film;
}

// White text that casts a shadow of `shadowPixels` and has no outline.
Film shadowed(const char* language, int height, const Look* look, const char* font,
              int shadowPixels)
{
    return {.language = language,
            .height = height,
            .look = look,
            .font = font,
            .shadowPixels = shadowPixels};
}

// White text of `textPixels` (the set's size where 0) with a black outline of 1.5 pixels.
Film outlinedThinly(const char* language, int height, const Look* look, const char* font,
                    int textPixels)
{
    return {.language = language,
            .height = height,
            .look = look,
            .font = font,
            .textPixels = textPixels,
            .outlinePixels = 1.5};
}

// Lines of the set's, and short replies among them.
Film withReplies(const char* language, int height, const Look* look, const char* font)
{
    return {.language = language,
            .height = height,
            .look = look,
            .font = font,
            .replies = QString(language) == "en" ? kTuningEnglishShortReplies
                                                 : kTuningChineseShortReplies};
}

Film withIReplies(int height, const Look* look, const char* font, int textPixels)
{
    return {.language = "en",
            .height = height,
            .look = look,
            .font = font,
            .textPixels = textPixels,
            .replies = kTuningIReplies};
}

// Text whose every line rises and fades in `fade` ms, with each short line between two others.
Film fading(const char* language, int height, const Look* look, const char* font, int fade)
{
    return {.language = language,
            .height = height,
            .look = look,
            .font = font,
            .fade = fade,
            .repliesBetween = true};
}

// Outlined text of `colour` whose every line rises and fades in `fade` ms.
Film fadingIn(const char* language, int height, const Look* look, const char* font, int fade,
              const char* colour)
{
    Film film = fading(language, height, look, font, fade);
    film.colour = colour;
    return film;
}

// Yellow text that casts a shadow and has no outline, and rises and fades in `fade` ms.
Film fadingShadowed(const char* language, int height, const Look* look, const char* font, int fade)
{
    Film film = fading(language, height, look, font, fade);
    film.colour = "&H00FFFF&";
    film.shadowPixels = height / 270;
    return film;
}

// Lines of the set's in a light face of `textPixels`, outlined by two pixels.
Film lightOverGrey(int height, const Look* look, const char* font, int textPixels)
{
    return {.language = "en",
            .height = height,
            .look = look,
            .font = font,
            .textPixels = textPixels,
            .outlinePixels = 2};
}

// Lines that end in stops of every kind, with brief replies among them.
Film withStops(int height, const Look* look, const char* font, int textPixels)
{
    return {.language = "en",
            .height = height,
            .look = look,
            .font = font,
            .textPixels = textPixels,
            .lines = kTuningStops,
            .replies = kTuningStopReplies};
}

// The same at 360 lines, rising and fading in 250 ms, with each brief reply between two lines.
Film fadingWithStops(const Look* look, const char* font, int textPixels)
{
    Film film = withStops(360, look, font, textPixels);
    film.fade = 250;
    film.repliesBetween = true;
    return film;
}

// Replies in small letters between two lines, held or rising and fading in `fade` ms.
Film withSmallReplies(int height, const Look* look, const char* font, int fade)
{
    Film film = fading("en", height, look, font, fade);
    film.replies = kTuningSmallReplies;
    return film;
}

// White text of `textPixels` with an outline of a pixel, rising and fading in `fade` ms.
Film fadingThinly(int height, const Look* look, const char* font, int textPixels, int fade)
{
    return {.language = "en",
            .height = height,
            .look = look,
            .font = font,
            .textPixels = textPixels,
            .fade = fade,
            .outlinePixels = 1};
}

}  // namespace

FilmSet tuningSet()
{
    return {"Nimbus Sans",
            "Noto Serif CJK SC",
            kTuningEnglish,
            kTuningChinese,
            {{"en", 360, &kTuningPlain},
             {"en", 480, &kTuningPlain},
             {"en", 480, &kTuningLife},
             {"en", 720, &kTuningPlain},
             {"en", 720, &kTuningCarpet},
             {"en", 1080, &kTuningLife},
             {"zh", 480, &kTuningPlain},
             {"zh", 480, &kTuningLife},
             {"zh", 720, &kTuningCarpet},
             {"zh", 720, &kTuningFractal},
             {"en", 1080, &kTuningFractal},
             {"zh", 1080, &kTuningPlain},
             {"en", 720, &kTuningLife, false},
             // Small letters, blurred by scaling, over bright busy pictures.
             {"en", 360, &kTuningLife},
             {"en", 480, &kTuningFractal},
             // Text of other colours, and over near-white highlights.
             {"en", 720, &kTuningLeaves, true, "DejaVu Sans", "&H00FFFF&"},
             {"zh", 480, &kTuningLeaves, true, {}, "&H40E0FF&"},
             {"en", 480, &kTuningLamps, true, "DejaVu Serif"},
             {"zh", 1080, &kTuningLamps, true, {}, "&H00FFFF&"},
             {"zh", 720, &kTuningSeahorses},
             // Small letters among bright specks of every size.
             {"en", 480, &kTuningSeahorses},
             // Bright, detailed pictures that hold still behind the text.
             {"zh", 720, &kTuningSeahorsesStill},
             {"zh", 720, &kTuningFoliageStill},
             // Faces of other shapes: geometric with thin strokes, wide serifs, hairlines.
             {"en", 360, &kTuningPlain, true, "URW Gothic"},
             {"en", 480, &kTuningPlain, true, "URW Gothic"},
             {"en", 480, &kTuningCarpet, true, "URW Gothic"},
             {"en", 720, &kTuningPlain, true, "URW Gothic", {}, 24},
             {"en", 480, &kTuningPlain, true, "URW Bookman"},
             {"en", 720, &kTuningPlain, true, "URW Bookman"},
             {"en", 720, &kTuningLife, true, "URW Bookman", {}, 28},
             {"en", 480, &kTuningPlain, true, "C059"},
             {"en", 720, &kTuningPlain, true, "C059"},
             {"en", 480, &kTuningLife, true, "P052"},
             {"en", 720, &kTuningPlain, true, "P052", {}, 22},
             {"en", 360, &kTuningPlain, true, "Nimbus Roman"},
             {"en", 720, &kTuningCarpet, true, "Nimbus Roman"},
             {"en", 360, &kTuningLife, true, "DejaVu Sans"},
             {"en", 480, &kTuningPlain, true, "DejaVu Sans", {}, 18},
             {"en", 480, &kTuningPlain, true, "Liberation Serif"},
             {"en", 1080, &kTuningPlain, true, "Liberation Serif", {}, 36},
             {"en", 720, &kTuningPlain, true, "Noto Sans CJK SC", {}, 30},
             // Thin faces at small sizes: subtitles of two lines, and replies of one character
             // amid pauses.
             inFace(480, &kTuningPlain, "Noto Serif CJK SC Light", 24),
             inFace(480, &kTuningPlain, "Noto Serif CJK SC ExtraLight", 27),
             inFace(480, &kTuningPlain, "Noto Sans CJK SC Light", 22),
             inFace(480, &kTuningPlain, "WenQuanYi Zen Hei Sharp", 26),
             inFace(480, &kTuningLife, "Noto Serif CJK SC Light", 26),
             inFace(480, &kTuningLeaves, "Noto Sans CJK SC Light", 25),
             inFace(720, &kTuningCarpet, "Noto Serif CJK SC Light", 34),
             // Faces whose horizontal strokes are much thinner than their upright ones, and held
             // lines over bright, busy pictures.
             inFace(480, &kTuningPlain, "Noto Serif CJK SC", 23),
             inFace(480, &kTuningPlain, "Noto Sans CJK SC Thin", 26),
             inFace(480, &kTuningSeahorses, "Noto Sans CJK SC DemiLight", 24),
             inFace(480, &kTuningFractal, "WenQuanYi Zen Hei Sharp", 28),
             // Heavier faces at small sizes over dark and finely patterned busy pictures.
             inFace(480, &kTuningDarkCells, "Noto Serif CJK SC SemiBold", 25),
             inFace(480, &kTuningDarkCells, "Noto Sans CJK SC Bold", 28),
             inFace(480, &kTuningMaze, "Noto Sans CJK SC Medium", 23),
             inFace(480, &kTuningMaze, "Noto Serif CJK SC Black", 26),
             {"zh", 480, &kTuningMaze, false},
             // Other mazes and cells, and brief lines between two others over them.
             inFace(480, &kTuningFineMaze, "Noto Sans CJK SC", 25),
             inFace(480, &kTuningNightCells, "Noto Sans CJK SC Medium", 26),
             inFace(480, &kTuningNightCells, "Noto Serif CJK SC Medium", 22),
             {"zh", 1080, &kTuningLitCells, true, "Noto Sans CJK SC DemiLight", {}, 50},
             {"zh", 480, &kTuningFineMaze, false},
             {"zh", 480, &kTuningNightCells, false},
             {"zh", 480, &kTuningPaleCells, false},
             // Hairline faces, whose flat strokes blur below the brightness of ink, in lines
             // that begin with 一 or end in a question, and lone replies amid pauses.
             ofFlatStrokes(480, &kTuningPlain, "Noto Serif CJK SC ExtraLight", 25),
             ofFlatStrokes(480, &kTuningPlain, "Noto Sans CJK SC Thin", 24),
             ofFlatStrokes(480, &kTuningPlain, "Noto Sans CJK SC DemiLight", 23),
             ofFlatStrokes(480, &kTuningLife, "Noto Serif CJK SC Light", 27),
             // Shadows instead of outlines, over grounds about as dark as an outline and over
             // bright coloured bars.
             shadowed("en", 480, &kTuningGrey94, "DejaVu Sans", 2),
             shadowed("en", 480, &kTuningGrey96, "Nimbus Sans", 2),
             shadowed("en", 720, &kTuningGrey92, "Nimbus Sans", 3),
             shadowed("en", 720, &kTuningBars, "C059", 3),
             shadowed("en", 1080, &kTuningGrey96, "DejaVu Sans", 4),
             shadowed("en", 1080, &kTuningGrey98, "URW Gothic", 4),
             shadowed("en", 1080, &kTuningMouldLife, "DejaVu Sans Light", 3),
             shadowed("zh", 480, &kTuningGrey96, "Noto Sans CJK SC", 2),
             shadowed("zh", 720, &kTuningBars, "Noto Serif CJK SC", 3),
             shadowed("zh", 1080, &kTuningGrey94, "Noto Sans CJK SC Light", 3),
             // Lines that give way straight to the next, or rise and fade, over a bright, busy
             // picture: a picture whose frames show two lines, or a line half risen, reads as a
             // blend of them.
             {"en", 720, &kTuningBrightCells, true, "DejaVu Serif", {}, 34},
             {.language = "en",
              .height = 480,
              .look = &kTuningBrightCells,
              .font = "C059",
              .textPixels = 26,
              .fade = 200},
             {.language = "en",
              .height = 1080,
              .look = &kTuningLife,
              .font = "URW Gothic",
              .fade = 150},
             {"zh", 1080, &kTuningBrightCells, true, "Noto Serif CJK SC", {}, 50},
             {.language = "zh",
              .height = 480,
              .look = &kTuningLife,
              .font = "Noto Sans CJK SC",
              .textPixels = 24,
              .fade = 150},
             {.language = "zh",
              .height = 720,
              .look = &kTuningBrightCells,
              .font = "Noto Serif CJK SC SemiBold",
              .fade = 250},
             {"en", 720, &kTuningBrightCells, false},
             // Short replies over cells and other busy pictures, in heavy and regular faces.
             withReplies("en", 360, &kTuningBrightCells, "DejaVu Sans Bold"),
             withReplies("en", 480, &kTuningLife, "Nimbus Sans Bold"),
             withReplies("en", 720, &kTuningLitCells, "URW Gothic Demi"),
             withReplies("en", 1080, &kTuningBrightCells, "Nimbus Sans"),
             withReplies("zh", 480, &kTuningNightCells, "Noto Sans CJK SC Bold"),
             withReplies("zh", 720, &kTuningLife, "Noto Sans CJK SC Medium"),
             withReplies("zh", 1080, &kTuningBrightCells, "Noto Serif CJK SC"),
             withReplies("zh", 1080, &kTuningLitCells, "Noto Sans CJK SC"),
             // Speakers' dashes set close before a character, dash pairs, and replies of one
             // character, in several faces and sizes, plain and busy.
             ofDashes(480, &kTuningPlain, "Noto Sans CJK SC", 24),
             ofDashes(480, &kTuningLeaves, "WenQuanYi Zen Hei Sharp", 26),
             ofDashes(480, &kTuningPlain, "Noto Serif CJK SC Light", 26),
             ofDashes(720, &kTuningPlain, "Noto Serif CJK SC Medium", 0),
             ofDashes(720, &kTuningCarpet, "Noto Sans CJK SC DemiLight", 0),
             ofDashes(1080, &kTuningPlain, "Noto Sans Mono CJK SC", 0),
             ofDashes(1080, &kTuningSeahorses, "Noto Serif CJK SC", 0),
             // Serif names that begin with I and Il, and "Ill?" alone.
             {.language = "en",
              .height = 480,
              .look = &kTuningPlain,
              .font = "Nimbus Roman",
              .textPixels = 22,
              .lines = kTuningSerifNames,
              .replies = kTuningSerifReplies},
             {.language = "en",
              .height = 720,
              .look = &kTuningLife,
              .font = "P052",
              .textPixels = 28,
              .lines = kTuningSerifNames,
              .replies = kTuningSerifReplies},
             {.language = "en",
              .height = 720,
              .look = &kTuningPlain,
              .font = "Liberation Serif",
              .lines = kTuningSerifNames,
              .replies = kTuningSerifReplies},
             // Lines that rise and fade slowly, over plain and busy pictures, and lines of 0.5 s
             // between two others that each rise and fade too.
             fading("en", 720, &kTuningPlain, "DejaVu Sans", 400),
             fading("en", 480, &kTuningPlain, "Nimbus Sans", 300),
             fading("en", 1080, &kTuningFractal, "Liberation Serif", 250),
             fading("en", 480, &kTuningLeaves, "URW Bookman", 350),
             fading("zh", 720, &kTuningPlain, "Noto Sans CJK SC", 400),
             fading("zh", 480, &kTuningPlain, "Noto Serif CJK SC", 300),
             fading("zh", 1080, &kTuningCarpet, "Noto Sans CJK SC Medium", 350),
             fading("zh", 720, &kTuningFractal, "WenQuanYi Zen Hei Sharp", 250),
             // Light and extra-light faces at small sizes, whose round letters blur whole below
             // the brightness of ink once the band is scaled up, over plain and busy pictures.
             {"en", 360, &kTuningPlain, true, "DejaVu Sans Light", {}, 20},
             {"en", 360, &kTuningLife, true, "DejaVu Sans ExtraLight", {}, 20},
             {"en", 480, &kTuningPlain, true, "DejaVu Sans ExtraLight", {}, 24},
             {"en", 480, &kTuningFractal, true, "DejaVu Sans Light", {}, 22},
             inFace(360, &kTuningPlain, "Noto Sans CJK SC Light", 20),
             inFace(360, &kTuningLife, "Noto Serif CJK SC Light", 21),
             inFace(480, &kTuningFractal, "Noto Sans CJK SC Light", 24),
             // Bright busy pictures without text, and short replies held over pictures that
             // change behind them, and lines that rise and fade quickly over busy pictures: a
             // picture between two samples reads scenery, a part of a line, or a reply otherwise.
             {"en", 480, &kTuningWhiteCells, false},
             {"zh", 720, &kTuningZoom, false},
             {.language = "en",
              .height = 720,
              .look = &kTuningZoom,
              .font = "Nimbus Sans",
              .lines = kTuningEnglishHeldReplies,
              .replies = kTuningEnglishHeldReplies},
             {.language = "zh",
              .height = 480,
              .look = &kTuningWhiteCells,
              .font = "Noto Sans CJK SC",
              .textPixels = 26,
              .lines = kTuningChineseHeldReplies,
              .replies = kTuningChineseHeldReplies},
             {.language = "en",
              .height = 480,
              .look = &kTuningWhiteCells,
              .font = "DejaVu Sans",
              .lines = kTuningEnglishHeldReplies,
              .replies = kTuningEnglishHeldReplies},
             fading("en", 720, &kTuningLife, "Nimbus Sans", 200),
             fading("zh", 720, &kTuningZoom, "Noto Sans CJK SC", 150),
             fading("en", 480, &kTuningWhiteCells, "URW Bookman", 300),
             // Bright mazes of walls a cell wide, outlined and shadowed text over them.
             {"en", 480, &kTuningBrightMaze},
             {"en", 720, &kTuningWhiteMaze, true, "C059"},
             shadowed("en", 720, &kTuningBrightMaze, "DejaVu Sans", 3),
             shadowed("en", 480, &kTuningWhiteMaze, "Nimbus Sans", 2),
             {"zh", 480, &kTuningWhiteMaze, true, "Noto Sans CJK SC"},
             {"zh", 720, &kTuningBrightMaze},
             shadowed("zh", 720, &kTuningWhiteMaze, "Noto Sans CJK SC", 3),
             {"en", 720, &kTuningBrightMaze, false},
             // Light faces at 360 and 480 lines with capitals of about 11 pixels and an outline
             // of two, over mid-grey grounds about as bright as their strokes once scaled up.
             lightOverGrey(360, &kTuningGrey90, "Noto Sans CJK SC Light", 15),
             lightOverGrey(360, &kTuningGrey80, "DejaVu Sans ExtraLight", 15),
             lightOverGrey(360, &kTuningGrey110, "Noto Sans CJK SC Light", 16),
             lightOverGrey(480, &kTuningGrey90, "DejaVu Sans ExtraLight", 18),
             // Chinese below 480 lines over cells, leaves and foliage, and plain.
             {"zh", 360, &kTuningLitCells},
             {"zh", 360, &kTuningBrightCells, true, "WenQuanYi Zen Hei Sharp"},
             {"zh", 360, &kTuningNightCells, true, "Noto Sans CJK SC Medium"},
             {"zh", 360, &kTuningPlain},
             {"zh", 360, &kTuningPlain, true, "Noto Sans CJK SC"},
             {"zh", 480, &kTuningLeaves, true, "Noto Sans CJK SC"},
             {"zh", 480, &kTuningFoliageStill, true, "Noto Serif CJK SC Medium", {}, 24},
             {"zh", 360, &kTuningLitCells, false},
             // Heavy grain over a dark ground at the largest size, and bright cells without text.
             {"en", 1080, &kTuningHeavyGrain},
             {"zh", 1080, &kTuningHeavyGrain},
             {"en", 480, &kTuningWhiteLife, false},
             // Light and extra-light faces at 360 lines over mid-grey grounds, outlined by one
             // pixel or casting a shadow, some rising and fading: the stems laid across two
             // columns of pixels are far dimmer than the rest of their letters.
             lightOverGrey(360, &kTuningGrey100, "DejaVu Sans ExtraLight", 16),
             lightOverGrey(360, &kTuningGrey72, "Noto Sans CJK SC Light", 15),
             {.language = "en",
              .height = 360,
              .look = &kTuningGrey112,
              .font = "Noto Sans CJK KR Light",
              .textPixels = 16,
              .outlinePixels = 1},
             {.language = "en",
              .height = 360,
              .look = &kTuningGrey90,
              .font = "Noto Sans CJK SC Thin",
              .textPixels = 17,
              .fade = 250,
              .outlinePixels = 1},
             {.language = "en",
              .height = 360,
              .look = &kTuningGrey80,
              .font = "DejaVu Sans ExtraLight",
              .textPixels = 16,
              .fade = 300,
              .outlinePixels = 1},
             {.language = "en",
              .height = 360,
              .look = &kTuningGrey80,
              .font = "DejaVu Sans ExtraLight",
              .textPixels = 17,
              .shadowPixels = 2},
             {.language = "en",
              .height = 360,
              .look = &kTuningGrey100,
              .font = "Noto Sans CJK SC Light",
              .textPixels = 16,
              .shadowPixels = 1,
              .fade = 200},
             // Names that begin with Il, in serif and sans faces from 360 to 720 lines.
             {.language = "en",
              .height = 360,
              .look = &kTuningGrey110,
              .font = "Liberation Serif",
              .lines = kTuningIlNames,
              .replies = kTuningIlReplies},
             {.language = "en",
              .height = 360,
              .look = &kTuningPlain,
              .font = "Nimbus Sans",
              .lines = kTuningIlNames,
              .replies = kTuningIlReplies},
             {.language = "en",
              .height = 480,
              .look = &kTuningLife,
              .font = "DejaVu Serif",
              .lines = kTuningIlNames,
              .replies = kTuningIlReplies},
             {.language = "en",
              .height = 720,
              .look = &kTuningGrey90,
              .font = "URW Bookman",
              .lines = kTuningIlNames,
              .replies = kTuningIlReplies},
             // Chinese at 360 and 480 lines, shadowed and outlined, over colour bars, cells, the
             // fractal and leaves, and shadowed over a plain grey about as dark as a shadow.
             shadowed("zh", 480, &kTuningTestCard, "Noto Sans CJK SC", 2),
             shadowed("zh", 360, &kTuningTestCard, "WenQuanYi Zen Hei Sharp", 2),
             shadowed("zh", 480, &kTuningBars, "AR PL UMing CN", 2),
             {"zh", 480, &kTuningGlowCells, true, "Noto Sans CJK SC Bold"},
             {"zh", 360, &kTuningGlowCells, true, "Noto Serif CJK SC"},
             {"zh", 360, &kTuningFilaments, true, "WenQuanYi Zen Hei Sharp"},
             {"zh", 480, &kTuningFilaments, true, "AR PL UKai CN", "&H60F0FF&"},
             {"zh", 480, &kTuningLeaves, true, "Noto Serif CJK SC SemiBold"},
             {"zh", 360, &kTuningLeaves, true, "AR PL UMing CN"},
             shadowed("zh", 360, &kTuningGrey92, "Noto Sans CJK SC Medium", 2),
             shadowed("zh", 480, &kTuningGlowCells, "Noto Serif CJK SC", 2),
             // Chinese, outlined and shadowed, and shadowed and cream English, over more mazes.
             {"zh", 480, &kTuningCreamMaze, true, "Noto Serif CJK SC"},
             {"zh", 720, &kTuningBlueMaze, true, "WenQuanYi Zen Hei Sharp", "&H40E0FF&"},
             {"zh", 480, &kTuningFineGreyMaze, true, "AR PL UMing CN", {}, 26},
             shadowed("zh", 720, &kTuningWideMaze, "Noto Serif CJK SC", 3),
             shadowed("zh", 480, &kTuningCreamMaze, "WenQuanYi Zen Hei Sharp", 2),
             shadowed("en", 720, &kTuningBlueMaze, "Nimbus Sans", 2),
             shadowed("en", 1080, &kTuningLargeMaze, "URW Gothic", 4),
             shadowed("en", 480, &kTuningFineGreyMaze, "DejaVu Sans", 2),
             {"en", 480, &kTuningFineGreyMaze, true, "Nimbus Roman", "&HB0E8F8&"},
             {"en", 1080, &kTuningLargeMaze, true, "DejaVu Serif"},
             {"zh", 720, &kTuningWideMaze, false},
             // Yellow Chinese text over a maze of narrow walls, and bright cells without text at
             // the larger sizes, where most of the picture could pass for the ink of a line.
             {"zh", 720, &kTuningNarrowMaze, true, {}, "&H00FFFF&"},
             {"en", 720, &kTuningWhiteLife, false},
             {"zh", 1080, &kTuningWhiteLife, false},
             // Lines of 0.5 s between two others, all rising and fading quickly: the brief line is
             // never shown whole, only at its peak for an instant. Plain, grainy and busy
             // pictures, and shadowed yellow text; and bright cells without text at 360 lines.
             fading("en", 720, &kTuningSeahorses, "Nimbus Sans", 250),
             fading("en", 480, &kTuningDarkCells, "DejaVu Sans", 200),
             fadingShadowed("en", 1080, &kTuningGrey94, "URW Gothic", 300),
             fading("en", 480, &kTuningPlain, "C059", 250),
             fading("zh", 720, &kTuningHeavyGrain, "Noto Sans CJK SC", 250),
             fading("zh", 480, &kTuningLeaves, "Noto Serif CJK SC", 200),
             fading("zh", 1080, &kTuningLife, "Noto Sans CJK SC Medium", 300),
             {"zh", 360, &kTuningWhiteLife, false},
             {"zh", 360, &kTuningWhiteCells, false},
             {"en", 360, &kTuningWhiteCells, false},
             // Pale and warm cells that die at once over a dark night, and glowing cells, behind
             // lines that are held or rise and fade: every picture reads a held line with pieces
             // of the night beside it, and the pauses between lines with signs of its own.
             {"zh", 480, &kTuningEmberCells, true, "Noto Sans CJK SC Medium", {}, 24},
             {"zh", 720, &kTuningEmberCells, true, "Noto Serif CJK SC SemiBold"},
             fading("zh", 480, &kTuningGlowCells, "Noto Sans CJK SC Bold", 250),
             fading("en", 480, &kTuningPaleCells, "DejaVu Serif", 250),
             {"zh", 480, &kTuningEmberCells, false},
             // Outlined Chinese and English over more mazes whose ground is nearly as dark as the
             // outline, in other faces, sizes and colours; at 480 lines over the finest of them,
             // Chinese that no engine reads.
             {"zh", 480, &kTuningGreyMaze, true, "Noto Sans CJK SC"},
             {"zh", 1080, &kTuningAmberMaze, true, "WenQuanYi Zen Hei Sharp", "&H00FFFF&"},
             {"zh", 720, &kTuningGreenMaze, true, "AR PL UMing CN"},
             {"zh", 480, &kTuningGreenMaze, true, "Noto Serif CJK SC", {}, 24},
             {"en", 720, &kTuningGreenMaze, true, "C059"},
             // Shadowed text without an outline over mazes of other growths, cells and colours.
             shadowed("en", 720, &kTuningPaleMaze, "Nimbus Sans", 3),
             shadowed("en", 1080, &kTuningSandMaze, "DejaVu Sans", 4),
             shadowed("en", 1080, &kTuningPaleMaze, "C059", 3),
             shadowed("zh", 480, &kTuningMintMaze, "Noto Sans CJK SC", 2),
             shadowed("zh", 480, &kTuningSandMaze, "Noto Serif CJK SC", 2),
             shadowed("zh", 720, &kTuningSandMaze, "Noto Sans CJK SC Medium", 3),
             {"en", 1080, &kTuningSandMaze, false},
             // Ming faces of hairline horizontals at 360 and 480 lines over a plain, grainy
             // ground, where a hairline a pixel across fades into the outline around it.
             {"zh", 480, &kTuningPlain, true, "Noto Serif CJK SC Light"},
             {"zh", 360, &kTuningPlain, true, "Noto Serif CJK SC Light"},
             inFace(480, &kTuningPlain, "Noto Serif CJK SC ExtraLight", 24),
             ofFlatStrokes(360, &kTuningPlain, "Noto Serif CJK SC ExtraLight", 0),
             // Ming faces of other foundries and writings, whose hairline bars keep less than a
             // third of the ink's brightness at 360 and 480 lines: plain, over a lit room, over
             // fine cells at half the picture's resolution, and yellow over bright cells at 720.
             {"zh", 360, &kTuningPlain, true, "Noto Serif CJK TC", {}, 21},
             {"zh", 480, &kTuningPlain, true, "AR PL UMing TW", {}, 27},
             inFace(480, &kTuningLamps, "Noto Serif CJK TC", 24),
             {"zh", 360, &kTuningHalfCells, true, "Noto Serif CJK SC"},
             {"zh", 720, &kTuningLitCells, true, "Noto Serif CJK JP", "&H00FFFF&"},
             {"zh", 360, &kTuningLeaves, true, "AR PL UKai TW", {}, 22},
             // Shadowed Ming and serif faces without an outline, and outlined ones, over mazes of
             // walls as bright as the text, finer at the larger sizes; and such a maze alone.
             shadowed("zh", 720, &kTuningSlateMaze, "AR PL UMing CN", 3),
             shadowed("en", 1080, &kTuningSlateMaze, "Nimbus Roman", 3),
             shadowed("zh", 1080, &kTuningOliveMaze, "Noto Serif CJK SC", 4),
             {"en", 480, &kTuningMaroonMaze, true, "C059"},
             {"zh", 720, &kTuningMaroonMaze, true, "Noto Serif CJK SC SemiBold"},
             {"zh", 720, &kTuningSlateMaze, false},
             // Outlined sans text of 18 to 25 pixels at 360 and 480 lines over lit rooms, leaves
             // and fine cells, and on plain grounds, with brief replies that begin with a capital
             // I between two lines.
             withIReplies(360, &kTuningLamps, "Liberation Sans", 20),
             withIReplies(480, &kTuningDimmedCells, "DejaVu Sans Condensed", 24),
             withIReplies(360, &kTuningLeaves, "DejaVu Sans", 19),
             withIReplies(480, &kTuningLamps, "Nimbus Sans", 23),
             withIReplies(360, &kTuningPlain, "URW Gothic", 18),
             withIReplies(480, &kTuningPlain, "Liberation Sans", 25),
             withIReplies(1080, &kTuningFractal, "Nimbus Sans Narrow", 0),
             // More lines that rise and fade, with brief lines between two others: light faces
             // at 360 lines, yellow Ming and sans text over busy grounds at 360 and 720 lines,
             // and slower fades of 300 ms.
             fading("en", 360, &kTuningPlain, "DejaVu Sans Light", 250),
             fading("en", 720, &kTuningPlain, "Noto Sans CJK JP Light", 300),
             fadingIn("zh", 720, &kTuningFineMaze, "AR PL UMing CN", 300, "&H00FFFF&"),
             fading("zh", 360, &kTuningLeaves, "Noto Sans CJK SC", 250),
             fadingIn("en", 360, &kTuningLamps, "Nimbus Sans", 300, "&H00FFFF&"),
             fading("zh", 360, &kTuningPlain, "Noto Sans CJK SC Light", 300),
             // Small Chinese outlined by a single pixel at 360 lines over bright, busy grounds
             // nearly as bright as the text, in brush, Ming and sans faces, held and fading; the
             // brush face at 480 lines; and the leaves without text.
             {.language = "zh",
              .height = 360,
              .look = &kTuningSunlitLeaves,
              .font = "AR PL UKai CN",
              .textPixels = 22,
              .fade = 300,
              .outlinePixels = 1},
             {.language = "zh",
              .height = 360,
              .look = &kTuningHedge,
              .font = "AR PL UKai TW",
              .textPixels = 21,
              .outlinePixels = 1},
             {.language = "zh",
              .height = 360,
              .look = &kTuningBlossoms,
              .font = "Noto Serif CJK SC",
              .textPixels = 22,
              .outlinePixels = 1},
             {.language = "zh",
              .height = 360,
              .look = &kTuningPaleHalfCells,
              .font = "AR PL UMing CN",
              .textPixels = 21,
              .outlinePixels = 1},
             {.language = "zh",
              .height = 360,
              .look = &kTuningHedge,
              .font = "Noto Sans CJK SC",
              .textPixels = 20,
              .fade = 250,
              .outlinePixels = 1},
             {"zh", 480, &kTuningSunlitLeaves, true, "AR PL UKai CN", {}, 24},
             {"zh", 360, &kTuningSunlitLeaves, false},
             // Text over mazes whose walls are as bright as it and fill the frame: white with a
             // thin outline of 1.5 pixels in sans and Ming faces at 360 and 480 lines, white with a
             // shadow of 2 pixels, and such a maze alone.
             outlinedThinly("zh", 360, &kTuningPlumMaze, "Noto Sans CJK SC", 23),
             outlinedThinly("zh", 480, &kTuningNavyMaze, "WenQuanYi Zen Hei Sharp", 27),
             outlinedThinly("zh", 480, &kTuningForestMaze, "Noto Serif CJK SC", 25),
             outlinedThinly("en", 480, &kTuningForestMaze, "Nimbus Roman", 0),
             outlinedThinly("en", 360, &kTuningNavyMaze, "DejaVu Sans", 0),
             shadowed("en", 720, &kTuningNavyMaze, "URW Gothic", 2),
             shadowed("zh", 480, &kTuningPlumMaze, "Noto Sans CJK SC Medium", 2),
             {"en", 480, &kTuningNavyMaze, false},
             // Lines that rise and fade over foliage and heavy grain, where a picture of a line's
             // rise or fall reads a broken copy of it: Chinese at 360 and 480 lines with fades of
             // 300 ms, and English at 360 and 480 lines with quicker fades, over foliage, heavy
             // grain and grainy mid-grey grounds.
             fading("zh", 360, &kTuningLeaves, "Noto Serif CJK SC", 300),
             fading("zh", 480, &kTuningFoliageStill, "Noto Sans CJK SC DemiLight", 300),
             fading("en", 480, &kTuningHeavyGrain, "Liberation Sans", 200),
             fading("en", 360, &kTuningFoliageStill, "Nimbus Sans Narrow", 250),
             fading("en", 480, &kTuningGrey90, "DejaVu Sans Condensed", 200),
             fading("en", 480, &kTuningGrey100, "Nimbus Sans", 200),
             // Shadowed Ming and serif faces at 720 and 1080 lines, and outlined sans and brush
             // faces at 480 lines, over more mazes of walls as bright as the text.
             shadowed("zh", 720, &kTuningIceMaze, "Noto Serif CJK SC Medium", 3),
             shadowed("en", 1080, &kTuningHeatherMaze, "DejaVu Serif", 4),
             {"en", 480, &kTuningIceMaze, true, "Nimbus Sans"},
             {"zh", 480, &kTuningHeatherMaze, true, "AR PL UKai CN"},
             // Ming faces, white with a thin outline at 480 lines over a bright lit room and an
             // orchard in the sun, yellow and rising and fading at 720 lines over fine bright
             // cells, and at 360 lines over the same cells; and the pictures alone.
             outlinedThinly("zh", 480, &kTuningBrightRoom, "AR PL UMing CN", 25),
             outlinedThinly("zh", 480, &kTuningBrightRoom, "Noto Serif CJK SC", 28),
             outlinedThinly("zh", 480, &kTuningOrchard, "Noto Serif CJK SC Medium", 23),
             fadingIn("zh", 720, &kTuningSunCells, "AR PL UMing TW", 300, "&H00FFFF&"),
             {.language = "zh",
              .height = 720,
              .look = &kTuningSunCells,
              .font = "Noto Serif CJK SC",
              .colour = "&H20F0FF&",
              .textPixels = 34,
              .fade = 300,
              .repliesBetween = true},
             {"zh", 360, &kTuningSunCells, true, "AR PL UMing HK", {}, 21},
             {"zh", 480, &kTuningBrightRoom, false},
             {"zh", 720, &kTuningSunCells, false},
             // Lines that begin with 一 or hold flat strokes alone, in Ming faces with a thin
             // outline over the bright room and the orchard.
             {.language = "zh",
              .height = 480,
              .look = &kTuningBrightRoom,
              .font = "AR PL UMing TW",
              .textPixels = 26,
              .lines = kTuningChineseFlatStrokes,
              .replies = kTuningChineseLoneReplies,
              .outlinePixels = 1.5},
             {.language = "zh",
              .height = 480,
              .look = &kTuningOrchard,
              .font = "Noto Serif CJK SC Light",
              .textPixels = 24,
              .lines = kTuningChineseFlatStrokes,
              .replies = kTuningChineseLoneReplies,
              .outlinePixels = 1.5},
             // English at 360 lines of 18 to 24 pixels, outlined by one or two pixels, over lit
             // rooms whose lamps and bright walls touch the letters' outlines and over bright
             // spots, in sans and serif faces; and light faces rising and fading in 250 ms over
             // plain grounds, with brief lines between two others.
             withStops(360, &kTuningLitRoom, "DejaVu Sans", 20),
             {.language = "en",
              .height = 360,
              .look = &kTuningLitRoom,
              .font = "Open Sans",
              .textPixels = 22,
              .lines = kTuningStops,
              .replies = kTuningStopReplies,
              .outlinePixels = 2},
             {"en", 360, &kTuningLitRoom, true, "Liberation Serif", {}, 22},
             {.language = "en",
              .height = 360,
              .look = &kTuningSpots,
              .font = "Noto Sans CJK SC",
              .textPixels = 19,
              .lines = kTuningStops,
              .replies = kTuningStopReplies,
              .outlinePixels = 1},
             {"en", 360, &kTuningSpots, true, "Nimbus Sans", {}, 24},
             fadingWithStops(&kTuningMoss, "Open Sans Light", 20),
             fadingWithStops(&kTuningKhaki, "DejaVu Sans ExtraLight", 22),
             fadingWithStops(&kTuningMoss, "Noto Sans CJK SC Light", 21),
             {"en", 360, &kTuningLitRoom, false},
             {"en", 360, &kTuningLampRow, true, "DejaVu Sans", {}, 20},
             {.language = "en",
              .height = 360,
              .look = &kTuningLampRow,
              .font = "Nimbus Sans",
              .textPixels = 19,
              .lines = kTuningStops,
              .replies = kTuningStopReplies,
              .outlinePixels = 1},
             withStops(360, &kTuningLampRow, "Noto Sans CJK SC", 21),
             // Brief lines between two others where the samples about them read little: yellow
             // Ming over a bright maze and over foliage, Kai over sunlit leaves, and a light Latin
             // face at 360 lines, with fades of 250 and 300 ms.
             fadingIn("zh", 720, &kTuningBrightMaze, "AR PL UMing TW", 300, "&H00FFFF&"),
             fadingIn("zh", 480, &kTuningLeaves, "AR PL UMing HK", 250, "&H00FFFF&"),
             fading("zh", 360, &kTuningSunlitLeaves, "AR PL UKai TW", 300),
             fading("en", 360, &kTuningPlain, "Noto Sans CJK KR DemiLight", 250),
             // Small Chinese outlined by a pixel at 360 lines and by one and a half at 480, over
             // fine pale cells, a hedge in full sun and a lit hall, in Ming, Kai and sans faces of
             // other writings and weights; and the pictures alone.
             {.language = "zh",
              .height = 360,
              .look = &kTuningPaleCells360,
              .font = "AR PL UMing TW MBE",
              .textPixels = 21,
              .outlinePixels = 1},
             {.language = "zh",
              .height = 360,
              .look = &kTuningPaleCells360,
              .font = "Noto Serif CJK KR",
              .textPixels = 22,
              .outlinePixels = 1},
             {.language = "zh",
              .height = 360,
              .look = &kTuningSunnyHedge,
              .font = "AR PL UKai HK",
              .textPixels = 22,
              .outlinePixels = 1},
             {.language = "zh",
              .height = 360,
              .look = &kTuningSunnyHedge,
              .font = "Noto Sans CJK TC",
              .textPixels = 21,
              .outlinePixels = 1},
             outlinedThinly("zh", 480, &kTuningLitHall, "Noto Serif CJK TC", 26),
             outlinedThinly("zh", 480, &kTuningLitHall, "AR PL UMing HK", 24),
             outlinedThinly("zh", 480, &kTuningSunnyHedge, "AR PL UKai TW MBE", 25),
             {"zh", 360, &kTuningPaleCells360, false},
             {"zh", 360, &kTuningSunnyHedge, false},
             // Lines that rise and fade in 300 ms over foliage and fine bright cells, where a line
             // is read a little otherwise in each of the samples of its rise and fall: Kai with a
             // thin outline at 360 lines, yellow Ming at 720 lines, and a serif Latin face with a
             // thin outline at 480 lines.
             {.language = "zh",
              .height = 360,
              .look = &kTuningHedge,
              .font = "AR PL UKai CN",
              .textPixels = 22,
              .fade = 300,
              .repliesBetween = true,
              .outlinePixels = 1},
             fadingIn("zh", 720, &kTuningSunCells, "Noto Serif CJK SC Medium", 300, "&H00FFFF&"),
             {.language = "en",
              .height = 480,
              .look = &kTuningSunlitLeaves,
              .font = "URW Bookman",
              .fade = 300,
              .repliesBetween = true,
              .outlinePixels = 1},
             // Text outlined by 1.5 pixels over mazes of tinted walls a little dimmer than it:
             // sans faces at 480 and 720 lines, a brush face at 480 lines, and a maze alone.
             outlinedThinly("en", 480, &kTuningTealMaze, "Nimbus Sans", 0),
             outlinedThinly("en", 720, &kTuningTealMaze, "DejaVu Sans", 0),
             outlinedThinly("en", 480, &kTuningLilacMaze, "DejaVu Sans", 0),
             outlinedThinly("zh", 480, &kTuningLilacMaze, "AR PL UKai CN", 27),
             {"en", 480, &kTuningTealMaze, false},
             // White text outlined by 1.5 to 2 pixels over more mazes of walls a cell wide, in
             // sans and serif faces of other foundries, at 480 and 720 lines; Chinese over one of
             // them; and two of the mazes alone.
             outlinedThinly("en", 480, &kTuningRustMaze, "Liberation Sans", 0),
             {.language = "en",
              .height = 480,
              .look = &kTuningDuskMaze,
              .font = "Liberation Serif",
              .outlinePixels = 2},
             outlinedThinly("en", 720, &kTuningSageMaze, "Open Sans", 0),
             {.language = "en",
              .height = 480,
              .look = &kTuningLinenMaze,
              .font = "C059",
              .outlinePixels = 1.75},
             outlinedThinly("en", 480, &kTuningSageMaze, "Nimbus Sans Narrow", 0),
             {.language = "en",
              .height = 720,
              .look = &kTuningRustMaze,
              .font = "P052",
              .outlinePixels = 2},
             outlinedThinly("zh", 480, &kTuningRustMaze, "Noto Sans CJK SC", 26),
             {"en", 480, &kTuningRustMaze, false},
             {"en", 480, &kTuningDuskMaze, false},
             // Humanist and geometric sans faces outlined by 1.5 pixels at 480 lines over mazes
             // of cream and sand walls two pixels across, and a serif face over the lilac one.
             outlinedThinly("en", 480, &kTuningTealMaze, "Open Sans", 0),
             outlinedThinly("en", 480, &kTuningRustMaze, "Open Sans", 0),
             outlinedThinly("en", 480, &kTuningTealMaze, "URW Gothic", 0),
             outlinedThinly("en", 480, &kTuningDuskMaze, "P052", 0),
             // Small Ming and sans Chinese outlined by one pixel or one and a half over fine
             // bright cells of other automata at 360 and 480 lines, and the cells alone.
             {.language = "zh",
              .height = 360,
              .look = &kTuningFineSunCells,
              .font = "Noto Serif CJK SC",
              .textPixels = 21,
              .outlinePixels = 1},
             {.language = "zh",
              .height = 360,
              .look = &kTuningFineSunCells,
              .font = "AR PL UMing TW",
              .textPixels = 22,
              .outlinePixels = 1.5},
             {.language = "zh",
              .height = 360,
              .look = &kTuningCoarseSunCells,
              .font = "Noto Sans CJK SC",
              .textPixels = 20,
              .outlinePixels = 1},
             {.language = "zh",
              .height = 480,
              .look = &kTuningCoarseSunCells,
              .font = "Noto Serif CJK JP",
              .textPixels = 26,
              .outlinePixels = 1},
             {.language = "zh",
              .height = 360,
              .look = &kTuningFineSunCells,
              .font = "AR PL UMing CN",
              .textPixels = 21,
              .outlinePixels = 1},
             {.language = "zh",
              .height = 360,
              .look = &kTuningPaleSunCells,
              .font = "Noto Serif CJK TC",
              .textPixels = 20,
              .outlinePixels = 1},
             {.language = "zh",
              .height = 360,
              .look = &kTuningPaleSunCells,
              .font = "Noto Serif CJK KR",
              .textPixels = 22,
              .outlinePixels = 1.5},
             {.language = "zh",
              .height = 480,
              .look = &kTuningPaleSunCells,
              .font = "AR PL UMing HK",
              .textPixels = 24,
              .outlinePixels = 1},
             {"zh", 360, &kTuningFineSunCells, false},
             {"zh", 480, &kTuningCoarseSunCells, false},
             {"zh", 360, &kTuningPaleSunCells, false},
             // Yellow Ming faces over fine cells under magenta and violet light, at 720 lines
             // rising and fading and held, and at 480 lines with an outline of 1.5 pixels; yellow
             // Ming over the lit hall; a yellow serif Latin face over the cells; and the cells
             // alone.
             fadingIn("zh", 720, &kTuningVioletCells, "Noto Serif CJK TC Medium", 300, "&H00FFFF&"),
             {"zh", 720, &kTuningVioletCells, true, "AR PL UMing CN", "&H10E8FF&"},
             {.language = "zh",
              .height = 480,
              .look = &kTuningVioletCells,
              .font = "Noto Serif CJK JP",
              .colour = "&H00FFFF&",
              .textPixels = 26,
              .outlinePixels = 1.5},
             {.language = "zh",
              .height = 480,
              .look = &kTuningLitHall,
              .font = "AR PL UMing TW",
              .colour = "&H00FFFF&",
              .textPixels = 25,
              .outlinePixels = 1.5},
             fadingIn("en", 720, &kTuningVioletCells, "DejaVu Serif", 300, "&H00FFFF&"),
             {"zh", 720, &kTuningVioletCells, false},
             // Ming faces of hairline bars, serifs and dots, white with an outline of one pixel at
             // 360 lines and of one and a half at 480 over a plain ground and a bright room; yellow
             // Ming rising and fading over bright cells at 720 lines; and a Kai face at 360 lines
             // beside them.
             {.language = "zh",
              .height = 360,
              .look = &kTuningPlain,
              .font = "Noto Serif CJK JP",
              .textPixels = 21,
              .outlinePixels = 1},
             {.language = "zh",
              .height = 360,
              .look = &kTuningPlain,
              .font = "AR PL UMing HK",
              .textPixels = 22,
              .lines = kTuningChineseTwoLines,
              .replies = kTuningChineseReplies,
              .outlinePixels = 1},
             {.language = "zh",
              .height = 360,
              .look = &kTuningPlain,
              .font = "Noto Serif CJK KR Light",
              .textPixels = 22,
              .lines = kTuningChineseFlatStrokes,
              .replies = kTuningChineseLoneReplies,
              .outlinePixels = 1},
             {.language = "zh",
              .height = 480,
              .look = &kTuningPlain,
              .font = "Noto Serif CJK KR",
              .textPixels = 28,
              .outlinePixels = 1.5},
             outlinedThinly("zh", 480, &kTuningBrightRoom, "Noto Serif CJK JP Medium", 26),
             outlinedThinly("zh", 480, &kTuningLamps, "AR PL UMing TW MBE", 24),
             fadingIn("zh", 720, &kTuningPaleSunCells, "Noto Serif CJK KR", 300, "&H00FFFF&"),
             {.language = "zh",
              .height = 360,
              .look = &kTuningPlain,
              .font = "AR PL UKai TW",
              .textPixels = 21,
              .outlinePixels = 1},
             // Outlined and shadowed lines over busy pictures that hold still.
             {"en", 480, &kTuningFrozenCells, true, "DejaVu Serif"},
             shadowed("zh", 720, &kTuningFrozenCells, "Noto Sans CJK SC", 3),
             outlinedThinly("zh", 480, &kTuningFrozenFilaments, "Noto Serif CJK SC", 26),
             shadowed("en", 720, &kTuningFrozenFilaments, "URW Gothic", 3),
             // Lines that rise and fade in a fifth to a third of a second: light and regular faces
             // over grain and over moss, and Kai over a plain dark ground and over a hedge.
             fading("en", 360, &kTuningGrainyOlive, "DejaVu Sans Light", 250),
             fading("en", 480, &kTuningMossTufts, "DejaVu Sans", 200),
             fading("zh", 1080, &kTuningSlate, "AR PL UKai TW", 200),
             fading("en", 360, &kTuningGrainyOlive, "URW Gothic", 300),
             fading("en", 480, &kTuningMossTufts, "Nimbus Sans", 300),
             fading("zh", 480, &kTuningMossTufts, "Noto Sans CJK SC", 250),
             fading("zh", 360, &kTuningHedge, "AR PL UKai TW", 200),
             // Subtitles of two lines, of equal and unequal length, in Ming, Kai and sans faces of
             // several weights from 360 to 720 lines, over plain dim grounds and busy pictures;
             // and English ones in sans and serif faces.
             inFace(480, &kTuningPlain, "Noto Serif CJK SC Medium", 25),
             inFace(480, &kTuningPlain, "AR PL UKai CN", 26),
             inFace(360, &kTuningPlain, "Noto Serif CJK SC SemiBold", 21),
             inFace(720, &kTuningPlain, "Noto Sans CJK SC", 34),
             inFace(480, &kTuningFractal, "Noto Sans CJK SC Medium", 24),
             withUnequalLines("zh", 480, &kTuningPlain, "Noto Serif CJK SC", 27),
             withUnequalLines("zh", 360, &kTuningPlain, "AR PL UKai TW", 22),
             withUnequalLines("zh", 720, &kTuningLeaves, "Noto Serif CJK SC Bold", 32),
             withUnequalLines("zh", 480, &kTuningLamps, "Noto Sans CJK SC", 26),
             withUnequalLines("en", 480, &kTuningPlain, "Nimbus Sans", 24),
             withUnequalLines("en", 360, &kTuningPlain, "DejaVu Serif", 19),
             withUnequalLines("en", 720, &kTuningCarpet, "Nimbus Roman", 0),
             // Ming faces of other writings and foundries at 480 lines and about, whose two lines
             // lie a few pixels apart, plain and over the spirals.
             inFace(480, &kTuningPlain, "AR PL UMing TW", 25),
             inFace(480, &kTuningPlain, "AR PL UMing HK", 28),
             withUnequalLines("zh", 480, &kTuningPlain, "AR PL UMing TW MBE", 26),
             inFace(480, &kTuningPlain, "Noto Serif CJK TC", 27),
             withUnequalLines("zh", 480, &kTuningPlain, "Noto Serif CJK JP", 24),
             withUnequalLines("zh", 360, &kTuningPlain, "AR PL UMing HK", 21),
             withUnequalLines("zh", 480, &kTuningPlain, "Noto Serif CJK SC Light", 26),
             inFace(576, &kTuningPlain, "Noto Serif CJK KR", 30),
             withUnequalLines("zh", 480, &kTuningFractal, "AR PL UMing TW", 26),
             // Yellow text outlined by one to two pixels over pale light and grey triangles, whose
             // pale yellow is of the text's hue and brighter: Ming faces at 720 lines rising and
             // fading and held, at 480 and at 360 lines; a serif Latin face; and the picture alone.
             {.language = "zh",
              .height = 720,
              .look = &kTuningPastelTriangles,
              .font = "AR PL UMing CN",
              .colour = "&H0028F0FF&",
              .textPixels = 36,
              .fade = 300,
              .repliesBetween = true,
              .outlinePixels = 2},
             {.language = "zh",
              .height = 720,
              .look = &kTuningPastelTriangles,
              .font = "Noto Serif CJK SC",
              .colour = "&H0030F0FF&",
              .textPixels = 34,
              .outlinePixels = 2},
             {.language = "zh",
              .height = 480,
              .look = &kTuningPastelTriangles,
              .font = "AR PL UMing TW",
              .colour = "&H0000FFFF&",
              .textPixels = 26,
              .outlinePixels = 1.5},
             {.language = "zh",
              .height = 360,
              .look = &kTuningPastelTriangles,
              .font = "Noto Serif CJK TC",
              .colour = "&H0000FFFF&",
              .textPixels = 21,
              .outlinePixels = 1},
             fadingIn("en", 720, &kTuningPastelTriangles, "DejaVu Serif", 300, "&H0028F0FF&"),
             {"zh", 720, &kTuningPastelTriangles, false},
             // Replies in small letters between two lines, held and rising and fading in 0.2 to
             // 0.3 s, over plain grounds, foliage, lamps and grain.
             withSmallReplies(360, &kTuningPlain, "DejaVu Sans", 250),
             withSmallReplies(480, &kTuningLeaves, "Nimbus Sans", 300),
             withSmallReplies(720, &kTuningLamps, "Liberation Sans", 200),
             withSmallReplies(480, &kTuningPlain, "URW Gothic", 0),
             withSmallReplies(360, &kTuningFoliageStill, "Open Sans", 0),
             withSmallReplies(480, &kTuningHeavyGrain, "DejaVu Sans Condensed", 250),
             // Light and regular faces with a thin outline, rising and fading in 0.2 to 0.4 s, at
             // 360 to 1080 lines over grain, moss and plain grounds: a picture of a line's rise or
             // fall may read it without a letter or two.
             fadingThinly(480, &kTuningGrainyOlive, "DejaVu Sans Light", 22, 250),
             fadingThinly(480, &kTuningPlain, "Noto Sans CJK JP Light", 22, 300),
             fadingThinly(360, &kTuningSlate, "DejaVu Sans Light", 19, 250),
             fadingThinly(720, &kTuningMossTufts, "Noto Sans CJK KR DemiLight", 30, 200),
             fadingThinly(1080, &kTuningGrainyOlive, "DejaVu Sans ExtraLight", 44, 350),
             fadingThinly(480, &kTuningSlate, "Liberation Sans", 22, 400),
             fadingThinly(360, &kTuningMossTufts, "URW Gothic", 20, 300),
             // Names that begin with I, and words with l, in lines without ascenders, in a face
             // whose l is as tall as its capitals and in faces whose l stands above them.
             {.language = "en",
              .height = 480,
              .look = &kTuningPlain,
              .font = "Nimbus Sans",
              .lines = kTuningNamesAmongCapitals},
             {.language = "en",
              .height = 720,
              .look = &kTuningCarpet,
              .font = "Open Sans",
              .lines = kTuningNamesAmongCapitals},
             {.language = "en",
              .height = 1080,
              .look = &kTuningPlain,
              .font = "DejaVu Sans Condensed",
              .lines = kTuningNamesAmongCapitals},
             // Light and extra-light Ming faces, and light Latin ones, in two lines of unequal
             // length at 360 and 480 lines, outlined thinly and thickly, plain and over a lit
             // room, foliage and lamps: a short line of hairlines over a longer one.
             unequalAndOutlined("zh", 480, &kTuningPlain, "Noto Serif CJK SC ExtraLight", 26, 1.5),
             unequalAndOutlined("zh", 480, &kTuningPlain, "Noto Serif CJK TC Light", 25, 1.5),
             unequalAndOutlined("zh", 360, &kTuningPlain, "Noto Serif CJK JP Light", 21, 1.5),
             unequalAndOutlined("zh", 480, &kTuningBrightRoom, "Noto Serif CJK SC Light", 27, 1.5),
             unequalAndOutlined("zh", 480, &kTuningLeaves, "Noto Serif CJK KR ExtraLight", 24, 2),
             unequalAndOutlined("zh", 360, &kTuningLamps, "AR PL UMing CN", 20, 1.5),
             unequalAndOutlined("en", 480, &kTuningPlain, "DejaVu Sans ExtraLight", 25, 1.5),
             unequalAndOutlined("en", 360, &kTuningFoliageStill, "Open Sans Light", 20, 2)}};
}

}  // namespace vl::bench
