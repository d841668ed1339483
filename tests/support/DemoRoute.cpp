#include "support/DemoRoute.h"

// From the title menu into the tutorial.
const char* const kNewGame = R"(
until menu within 400
tap jump                      # New Game
until map=Tutorial within 60
)";

// From the tutorial's start to its exit and on into the hub.
const char* const kTutorial = R"(
until playing within 200

# A note at the start, then Hedda on running and jumping.
press right
until talking within 60
read
until x>=92
release right
talk

# Over the gap.
press right
until x>=268
jump
until ground within 120
release jump
until x>=382
release right
talk

# Up the wall of bricks: a jump, and a flap at its top.
press right
until x>=410
jump
flap
until ground within 120
release jump
until x>=546
release right
talk

# Three Skitterlings in one airtime for a letter: straight up beside the
# first with a jump and a flap, over onto it from the top of the flap, then
# from each onto the next.
press right
until x>=600
release right
jump
flap
press right
until combo>=1 within 60
wait 31
release right
until combo>=2 within 60
press right
wait 24
release right
until ammo>=1 within 60
until ground within 120

# Squeak on letters, then one for the frog.
press right
until x>=838
release right
talk
tap shoot
until ammo=0

# Over the pit, by the platform above it.
press right
until x>=1030 within 900
jump
release jump
until ground within 120
until x>=1172
release right
talk

# Out through the exit, and after the level end the hub.
press right
until map=StageSelect within 600
release right
until playing within 200
)";

// From the hub through Forest1 to the tally.
const char* const kForest1 = R"(
# The hub: into the first bubble.
until playing within 200
press right
until x>=98
release right
press jump
until map=Forest1 within 60
release jump
until playing within 200

# Over the gap in the hill.
press right
until x>=405
jump
release jump
until ground within 120
# Over the thorns and onto the frog.
until x>=790
jump
release jump
# Over the pit on the lift (the bounce lands on it); up the bricks, and
# from them onto the Skitterling.
until ground within 120
until x>=1000
jump
release jump
until ground within 120
release right
press left
until x<=1040
release left
press right
jump
release jump
until combo>=1 within 60

# Coming down on the lizard, and on to the mailbox, which walks Pellu off
# the level.
until combo>=2 within 120
until ground within 120
until map=TallyScreen within 400
release right
)";

// Forest2 from its start to the tally.
const char* const kForest2 = R"(
until playing within 200
# Up the bricks, the platform and the hillside, a jump each.
press right
until x>=80
jump
release jump
until ground within 120
until x>=118
jump
release jump
until ground within 120
until x>=160
jump
release jump
until ground within 120

# Over the crumbling logs and onto the frog.
until x>=492
jump
release jump
until combo>=1 within 60
release right
until ground within 120
press right

# Up on the lift: on as it comes down, off at the top onto the bank.
until x>=618
release right
until Lift1.top>=226 within 900
press right
jump
release jump
until ground within 120
release right
until Lift1.top<=181 within 900
press right
until x>=655
jump
flap
release jump
until ground within 200

# Past the thorns, under the spider and to the mailbox.
until map=TallyScreen within 600
release right
)";

// Forest3 from its start to the tally, gathering five letters.
const char* const kForest3 = R"(
until playing within 200
# Off the hill onto the frog.
press right
until x>=335
jump
release jump
until ground within 120
# Over the pond by its stepping stones.
until x>=470
jump
release jump
until ground within 120
until x>=528
jump
release jump
until ground within 120
# Up the bricks, and with two flaps high over the lizard and the bed of
# thorns.
until x>=705
jump
release jump
until ground within 120
until x>=741
jump
flap
flap
release jump
# Down onto the first of the row of Skitterlings, and from each onto the
# next: five letters.
until stomped within 200
press right
until x>=Skitterling3.left-3 within 60
release right
until stomped within 80
press right
until x>=Skitterling4.left-3 within 60
release right
until stomped within 80
press right
until x>=Skitterling5.left-3 within 60
release right
until stomped within 80
press right
until x>=Skitterling6.left-3 within 60
release right
until stomped within 80
press right
until x>=Skitterling7.left-3 within 60
release right
until stomped within 80
press right
until x>=Skitterling8.left-3 within 60
release right
until stomped within 80
until ammo>=5
# Over the pit with the last bounce, down on the frog and on to the
# mailbox.
press right
until x>=1200 within 100
follow Frog2 jumping until stomped within 400
press right
until map=TallyScreen within 600
)";

// The timber wolf's den, beaten with those letters.
const char* const kForestBoss = R"(
until playing within 200
# Up the steps onto the old wall and through its doorway into the den.
press right
until x>=68
jump
release jump
until ground within 120
until x>=104
jump
release jump
until ground within 120
until x>=140
jump
release jump
until ground within 120
# Waiting in the doorway until the wolf has come, then down into the den
# and on to where it never lands nor passes low: Pellu's left edge from x
# 358 to 363, between its spots at x 323 and 384 (its hops are 48, 60 and
# 48 pixels long, three one way, three back).
until x>=236 within 300
release right
until TimberWolf1.left>=430 within 600
press right
until x>=361 within 300
release right
until ground within 60
# A letter each time it lands, five in all.
shoot TimberWolf1 until levelend within 3000
)";
