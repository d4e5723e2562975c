// Interop peer for the stage and save file serializer: the game's file records
// declared as plain [Serializable] classes, written and read with Mono's own
// BinaryFormatter, and a canonical text dump of any object graph that matches
// nrbf::dump() on the C++ side.
//
//   mono NrbfPeer.exe write DIR ROOT FIRST_SEED COUNT   DIR/ROOT_SEED.bin + .txt (dump of the written graph)
//   mono NrbfPeer.exe dump FILE...                      "== FILE" then the dump, or "ERROR: message"
//   mono NrbfPeer.exe sample DIR                        fixed graphs: DIR/sample_stage.bin, DIR/sample_save.bin
//   mono NrbfPeer.exe stages DIR                        one fixed stage per format: DIR/stage_ROOT.bin
//
// ROOT is one of TovDataHandler_V3, TovDataHandler_V2, TovDataHandler, TovDataManager,
// TovDataHandler_Save, NrbfProbe (a class exercising the format's other shapes).

using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.Globalization;
using System.IO;
using System.Linq;
using System.Reflection;
using System.Runtime.CompilerServices;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

[Serializable] public enum eUnitType { None, Disabled, ColorSpread, Colorable, ColorRay, ColorChange, MultipleColorSpread, Reflector, GrowSpread, DrawPaint, RainbowColorable, RainbowSpread, CountMax }
[Serializable] public enum eUnitDirection { None, Left, Top, Right, Bottom, End, Check1, Check2 }
[Serializable] public enum eUnitColor { None, Red, Orange, Yellow, Lime, Green, Emerald, Blue, Marine, Purple, Magenta, Reserved, Transparent, Black, White, Gray, Max }
[Serializable] public enum eBlendType { Middle, WatwerPaints, Additive, Subtract, OilPaints }
[Serializable] public enum eCameraMode { Perspective, Top, InGameIso, Quarter, Max }

public class TovUnit {
    [Serializable] public class TovUnitInfo {
        public eUnitType UnitType; public eUnitColor UnitColor; public eUnitDirection UnitDirection;
        public bool IsMovable; public bool IsRotatable; public eBlendType BlendType;
        public eUnitDirection[] RayDirs = new eUnitDirection[4]; public eUnitColor[] MultipleColors = new eUnitColor[4];
    }
    [Serializable] public class TovUnitInfo_ToSave {
        public eUnitType UnitType; public eUnitColor UnitColor; public eUnitDirection UnitDirection;
        public bool IsMovable; public bool IsRotatable;
    }
    [Serializable] public class TovUnitInfo_ToSave_V2 {
        public eUnitType UnitType; public eUnitColor UnitColor; public eUnitDirection UnitDirection;
        public bool IsMovable; public bool IsRotatable; public eBlendType BlendType;
        public eUnitDirection[] RayDirs = new eUnitDirection[4]; public eUnitColor[] MultipleColors = new eUnitColor[4];
    }
}

[Serializable] public class TovCameraInfo_ToSave {
    public eCameraMode CameraMode; public float PosX, PosY, PosZ, RotW, RotX, RotY, RotZ;
    public bool IsOrthographic; public float OrthographicSize = 3f;
}
[Serializable] public class TovDataHandler_V3 { public TovUnit.TovUnitInfo_ToSave_V2[,] SavedGridInfo; public TovCameraInfo_ToSave CameraInfo; }
[Serializable] public class TovDataHandler_V2 { public TovUnit.TovUnitInfo_ToSave_V2[,] SavedGridInfo; }
[Serializable] public class TovDataHandler { public TovUnit.TovUnitInfo_ToSave[,] SavedGridInfo; }
[Serializable] public class TovDataManager { public TovUnit.TovUnitInfo[,] GridInfo; }
[Serializable] public class TovStageInfo {
    public int Index = 1; public bool IsClear;
    public float TimesToClearMin = float.MaxValue, TimesToClearMax = float.MinValue, TimesToClearAve = float.MinValue;
    public int MovesToClearMin = int.MaxValue, MovesToClearMax = int.MinValue, MovesToClearAve = int.MinValue;
}
[Serializable] public class TovDataHandler_Save { public int LastStageIndex; public TovStageInfo[] StageInfoAll; }

[Serializable] public struct ProbePoint { public int X; public float Y; }
[Serializable] public class NrbfProbe {
    public bool B; public byte U8; public char C; public decimal D; public double F64; public short I16;
    public int I32; public long I64; public sbyte I8; public float F32; public TimeSpan TS; public DateTime DT;
    public ushort U16; public uint U32; public ulong U64;
    public string S; public string S2; public object Boxed; public object[] Objects; public int[] Ints;
    public string[] Strings; public int[][] Jagged; public int[,] Grid; public eUnitColor[,] Colors2D;
    public ProbePoint Point; public ProbePoint[] Points; public List<int> List; public NrbfProbe Next;
    public object Offset; public object Offset2D;  // arrays with non-zero lower bounds
}

public static class NrbfPeer {
    public static int Main(string[] args) {
        try {
            if (args.Length == 5 && args[0] == "write") return Write(args[1], args[2], int.Parse(args[3]), int.Parse(args[4]));
            if (args.Length >= 1 && args[0] == "dump") { for (int i = 1; i < args.Length; ++i) DumpFile(args[i]); return 0; }
            if (args.Length == 2 && args[0] == "sample") return Sample(args[1]);
            if (args.Length == 2 && args[0] == "stages") return Stages(args[1]);
            if (args.Length >= 3 && args[0] == "time") return Time(int.Parse(args[1]), args.Skip(2).ToArray());
        } catch (Exception e) {
            Console.Error.WriteLine("peer failed: " + e);
            return 1;
        }
        Console.Error.WriteLine("usage: write DIR ROOT FIRST_SEED COUNT | dump FILE... | sample DIR | stages DIR | time BUDGET_MS FILE...");
        return 2;
    }

    static int Write(string dir, string root, int firstSeed, int count) {
        for (int seed = firstSeed; seed < firstSeed + count; ++seed) {
            object graph = new Generator(seed).Make(root);
            string stem = Path.Combine(dir, root + "_" + seed);
            Save(stem + ".bin", graph);
            File.WriteAllText(stem + ".txt", new Dumper().Run(graph));
        }
        return 0;
    }

    // Nanoseconds per decode and per encode of each file, in memory, after a
    // warm-up round, each timed for about `budgetMs`: "FILE<TAB>DECODE_NS<TAB>ENCODE_NS"
    // a line (the stage file benchmark sets them beside the C++ codec's).
    static int Time(int budgetMs, string[] files) {
        foreach (string path in files) {
            byte[] bytes = File.ReadAllBytes(path);
            var formatter = new BinaryFormatter();
            formatter.Binder = new AnyLibraryBinder();
            object graph = formatter.Deserialize(new MemoryStream(bytes));
            var writer = new BinaryFormatter();
            writer.Serialize(new MemoryStream(), graph);
            double decode = PerRound(budgetMs, () => formatter.Deserialize(new MemoryStream(bytes)));
            double encode = PerRound(budgetMs, () => writer.Serialize(new MemoryStream(bytes.Length), graph));
            Console.Out.Write(path + "\t" + decode.ToString("R", CultureInfo.InvariantCulture) + "\t" +
                              encode.ToString("R", CultureInfo.InvariantCulture) + "\n");
        }
        return 0;
    }

    static double PerRound(int budgetMs, Action round) {
        var clock = Stopwatch.StartNew();
        long rounds = 0;
        do {
            round();
            ++rounds;
        } while (clock.ElapsedMilliseconds < budgetMs || rounds < 3);
        return clock.Elapsed.TotalMilliseconds * 1e6 / rounds;
    }

    static void Save(string path, object graph) {
        using (var stream = File.Create(path)) new BinaryFormatter().Serialize(stream, graph);
    }

    static void DumpFile(string path) {
        Console.Out.Write("== " + path + "\n");
        try {
            object graph;
            using (var stream = File.OpenRead(path)) {
                var formatter = new BinaryFormatter();
                formatter.Binder = new AnyLibraryBinder();
                graph = formatter.Deserialize(stream);
            }
            Console.Out.Write(new Dumper().Run(graph));
        } catch (Exception e) {
            Console.Out.Write("ERROR: " + e.GetType().Name + ": " + e.Message.Replace("\n", " ") + "\n");
        }
    }

    // Fixed graphs the C++ side builds by hand as well.
    static int Sample(string dir) {
        var stage = new TovDataHandler_V3 { SavedGridInfo = new TovUnit.TovUnitInfo_ToSave_V2[10, 10] };
        stage.SavedGridInfo[0, 0] = new TovUnit.TovUnitInfo_ToSave_V2 { UnitType = eUnitType.ColorSpread, UnitColor = eUnitColor.Red };
        stage.SavedGridInfo[9, 9] = new TovUnit.TovUnitInfo_ToSave_V2 {
            UnitType = eUnitType.MultipleColorSpread, UnitColor = eUnitColor.Blue, UnitDirection = eUnitDirection.Top,
            IsMovable = true, BlendType = eBlendType.OilPaints,
            RayDirs = new[] { eUnitDirection.Left, eUnitDirection.None, eUnitDirection.Right, eUnitDirection.Bottom },
            MultipleColors = new[] { eUnitColor.Red, eUnitColor.None, eUnitColor.Green, eUnitColor.Yellow } };
        stage.CameraInfo = new TovCameraInfo_ToSave { PosX = 4.5f, PosY = 12f, PosZ = -3.25f, RotW = 0.9238795f, RotX = 0.3826834f, IsOrthographic = true };
        Save(Path.Combine(dir, "sample_stage.bin"), stage);

        var save = new TovDataHandler_Save { LastStageIndex = 3, StageInfoAll = new TovStageInfo[5] };
        save.StageInfoAll[1] = new TovStageInfo { Index = 1, IsClear = true, TimesToClearMin = 12.5f, TimesToClearMax = 40f, TimesToClearAve = 12.5f, MovesToClearMin = 7, MovesToClearMax = 19, MovesToClearAve = 7 };
        save.StageInfoAll[2] = new TovStageInfo { Index = 2 };
        save.StageInfoAll[4] = new TovStageInfo { Index = 4 };
        Save(Path.Combine(dir, "sample_save.bin"), save);
        return 0;
    }

    // One stage of each format as the game's editors of their time wrote
    // them; the C++ test builds the same stages as typed records.
    static int Stages(string dir) {
        Func<TovUnit.TovUnitInfo_ToSave_V2[,]> board = () => {
            var b = new TovUnit.TovUnitInfo_ToSave_V2[10, 10];
            b[0, 0] = new TovUnit.TovUnitInfo_ToSave_V2 { UnitType = eUnitType.ColorSpread, UnitColor = eUnitColor.Red };
            b[3, 4] = new TovUnit.TovUnitInfo_ToSave_V2 {
                UnitType = eUnitType.ColorRay, UnitColor = eUnitColor.Green, UnitDirection = eUnitDirection.Right,
                IsRotatable = true, BlendType = eBlendType.Additive,
                RayDirs = new[] { eUnitDirection.Top, eUnitDirection.None, eUnitDirection.Left, eUnitDirection.None } };
            b[5, 0] = new TovUnit.TovUnitInfo_ToSave_V2 { UnitType = eUnitType.Colorable, UnitColor = eUnitColor.Magenta };
            b[9, 9] = new TovUnit.TovUnitInfo_ToSave_V2 {
                UnitType = eUnitType.MultipleColorSpread, UnitColor = eUnitColor.Blue, UnitDirection = eUnitDirection.Top,
                IsMovable = true, BlendType = eBlendType.OilPaints,
                RayDirs = new[] { eUnitDirection.Left, eUnitDirection.None, eUnitDirection.Right, eUnitDirection.Bottom },
                MultipleColors = new[] { eUnitColor.Red, eUnitColor.None, eUnitColor.Green, eUnitColor.Yellow } };
            return b;
        };
        Save(Path.Combine(dir, "stage_TovDataHandler_V3.bin"), new TovDataHandler_V3 {
            SavedGridInfo = board(),
            CameraInfo = new TovCameraInfo_ToSave { PosX = 4.5f, PosY = 12f, PosZ = -3.25f, RotW = 0.9238795f, RotX = 0.3826834f,
                                                    IsOrthographic = true, OrthographicSize = 4.5f } });
        Save(Path.Combine(dir, "stage_TovDataHandler_V2.bin"), new TovDataHandler_V2 { SavedGridInfo = board() });

        var first = new TovDataHandler { SavedGridInfo = new TovUnit.TovUnitInfo_ToSave[10, 10] };
        first.SavedGridInfo[0, 0] = new TovUnit.TovUnitInfo_ToSave { UnitType = eUnitType.ColorSpread, UnitColor = eUnitColor.Red };
        first.SavedGridInfo[9, 9] = new TovUnit.TovUnitInfo_ToSave {
            UnitType = eUnitType.Reflector, UnitDirection = eUnitDirection.Bottom, IsMovable = true, IsRotatable = true };
        Save(Path.Combine(dir, "stage_TovDataHandler.bin"), first);

        var oldest = new TovDataManager { GridInfo = new TovUnit.TovUnitInfo[10, 10] };
        oldest.GridInfo[2, 7] = new TovUnit.TovUnitInfo { UnitType = eUnitType.ColorRay, UnitColor = eUnitColor.Red, UnitDirection = eUnitDirection.Left };
        Save(Path.Combine(dir, "stage_TovDataManager.bin"), oldest);
        return 0;
    }
}

// Resolves the game's classes whatever library name a stream gives them.
class AnyLibraryBinder : SerializationBinder {
    public override Type BindToType(string assemblyName, string typeName) {
        return typeof(NrbfPeer).Assembly.GetType(typeName);
    }
}

// Random graphs of every root class; the seed decides everything.
class Generator {
    readonly Random random;
    public Generator(int seed) { random = new Random(seed); }

    bool Chance(double p) { return random.NextDouble() < p; }
    int EnumValue(int count) { return Chance(0.03) ? random.Next(-5, 100) : random.Next(count); }

    public object Make(string root) {
        switch (root) {
        case "TovDataHandler_V3": return new TovDataHandler_V3 { SavedGridInfo = Chance(0.05) ? null : Board(CellV2), CameraInfo = Chance(0.05) ? null : Camera() };
        case "TovDataHandler_V2": return new TovDataHandler_V2 { SavedGridInfo = Chance(0.05) ? null : Board(CellV2) };
        case "TovDataHandler": return new TovDataHandler { SavedGridInfo = Chance(0.05) ? null : Board(CellV1) };
        case "TovDataManager": return new TovDataManager { GridInfo = Chance(0.05) ? null : Board(CellInfo) };
        case "TovDataHandler_Save": return Save();
        case "NrbfProbe": return Probe(2);
        }
        throw new ArgumentException("unknown root class " + root);
    }

    T[,] Board<T>(Func<T> cell) where T : class {
        int x = 10, y = 10;
        if (Chance(0.15)) { x = random.Next(0, 13); y = random.Next(0, 13); }
        var board = new T[x, y];
        double density = random.NextDouble();
        var made = new List<T>();
        for (int i = 0; i < x; ++i)
            for (int j = 0; j < y; ++j) {
                if (!Chance(density)) continue;
                board[i, j] = made.Count > 0 && Chance(0.05) ? made[random.Next(made.Count)] : cell();
                made.Add(board[i, j]);
            }
        return board;
    }

    eUnitDirection[] lastDirs; eUnitColor[] lastColors;

    eUnitDirection[] Dirs() {
        if (Chance(0.03)) return null;
        if (lastDirs != null && Chance(0.05)) return lastDirs;
        var dirs = new eUnitDirection[Chance(0.1) ? random.Next(0, 7) : 4];
        for (int i = 0; i < dirs.Length; ++i) dirs[i] = (eUnitDirection)EnumValue(8);
        return lastDirs = dirs;
    }

    eUnitColor[] Colors() {
        if (Chance(0.03)) return null;
        if (lastColors != null && Chance(0.05)) return lastColors;
        var colors = new eUnitColor[Chance(0.1) ? random.Next(0, 7) : 4];
        for (int i = 0; i < colors.Length; ++i) colors[i] = (eUnitColor)EnumValue(17);
        return lastColors = colors;
    }

    TovUnit.TovUnitInfo_ToSave_V2 CellV2() {
        return new TovUnit.TovUnitInfo_ToSave_V2 {
            UnitType = (eUnitType)EnumValue(13), UnitColor = (eUnitColor)EnumValue(17), UnitDirection = (eUnitDirection)EnumValue(8),
            IsMovable = Chance(0.5), IsRotatable = Chance(0.5), BlendType = (eBlendType)EnumValue(5),
            RayDirs = Dirs(), MultipleColors = Colors() };
    }

    TovUnit.TovUnitInfo_ToSave CellV1() {
        return new TovUnit.TovUnitInfo_ToSave {
            UnitType = (eUnitType)EnumValue(13), UnitColor = (eUnitColor)EnumValue(17), UnitDirection = (eUnitDirection)EnumValue(8),
            IsMovable = Chance(0.5), IsRotatable = Chance(0.5) };
    }

    TovUnit.TovUnitInfo CellInfo() {
        return new TovUnit.TovUnitInfo {
            UnitType = (eUnitType)EnumValue(13), UnitColor = (eUnitColor)EnumValue(17), UnitDirection = (eUnitDirection)EnumValue(8),
            IsMovable = Chance(0.5), IsRotatable = Chance(0.5), BlendType = (eBlendType)EnumValue(5),
            RayDirs = Dirs(), MultipleColors = Colors() };
    }

    float AnyFloat() {
        if (Chance(0.7)) return (float)(random.NextDouble() * 40 - 20);
        var bytes = new byte[4];
        random.NextBytes(bytes);
        return BitConverter.ToSingle(bytes, 0);
    }

    TovCameraInfo_ToSave Camera() {
        return new TovCameraInfo_ToSave {
            CameraMode = (eCameraMode)EnumValue(5), PosX = AnyFloat(), PosY = AnyFloat(), PosZ = AnyFloat(),
            RotW = AnyFloat(), RotX = AnyFloat(), RotY = AnyFloat(), RotZ = AnyFloat(),
            IsOrthographic = Chance(0.5), OrthographicSize = AnyFloat() };
    }

    TovDataHandler_Save Save() {
        var save = new TovDataHandler_Save { LastStageIndex = random.Next(-3, 100) };
        if (Chance(0.05)) return save;
        int length = Chance(0.3) ? random.Next(0, 700) : random.Next(0, 80);
        save.StageInfoAll = new TovStageInfo[length];
        int i = 0;
        while (i < length) {
            // Runs of nulls of every encoding: 1, 2..255, 256 or more.
            if (Chance(0.3)) { i += Chance(0.2) ? random.Next(256, 400) : random.Next(1, 20); continue; }
            save.StageInfoAll[i] = i > 0 && save.StageInfoAll[i - 1] != null && Chance(0.05)
                ? save.StageInfoAll[i - 1]
                : new TovStageInfo { Index = i, IsClear = Chance(0.5), TimesToClearMin = AnyFloat(), TimesToClearMax = AnyFloat(),
                                     TimesToClearAve = AnyFloat(), MovesToClearMin = random.Next(), MovesToClearMax = random.Next(-100, 100),
                                     MovesToClearAve = random.Next() };
            ++i;
        }
        return save;
    }

    string AnyString() {
        if (Chance(0.1)) return null;
        var text = new StringBuilder();
        int length = Chance(0.05) ? random.Next(100, 400) : random.Next(0, 12);
        for (int i = 0; i < length; ++i) {
            int kind = random.Next(4);
            text.Append(kind == 0 ? (char)random.Next(0, 0x80) : kind == 1 ? (char)random.Next(0x80, 0x800)
                        : kind == 2 ? (char)random.Next(0x800, 0xD800) : 'a');
        }
        return text.ToString();
    }

    object AnyBoxed(NrbfProbe self) {
        switch (random.Next(9)) {
        case 0: return null;
        case 1: return random.Next();
        case 2: return AnyString();
        case 3: return (eUnitColor)EnumValue(17);
        case 4: return new ProbePoint { X = random.Next(), Y = AnyFloat() };
        case 5: return new int[] { random.Next(), random.Next() };
        case 6: return self;
        case 7: return random.NextDouble();
        default: return Chance(0.5);
        }
    }

    NrbfProbe Probe(int depth) {
        var p = new NrbfProbe {
            B = Chance(0.5), U8 = (byte)random.Next(256), C = (char)random.Next(0, 0xD800), D = new decimal(random.Next(), random.Next(), random.Next(), Chance(0.5), (byte)random.Next(29)),
            F64 = random.NextDouble() * 1e10 - 5e9, I16 = (short)random.Next(short.MinValue, short.MaxValue), I32 = random.Next(int.MinValue, int.MaxValue),
            I64 = (long)random.Next() << 20 ^ random.Next(), I8 = (sbyte)random.Next(-128, 128), F32 = AnyFloat(),
            TS = new TimeSpan((long)random.Next() * 1000 - (long)random.Next() * 1000),
            DT = new DateTime((long)random.Next() * 1000000, Chance(0.5) ? DateTimeKind.Utc : DateTimeKind.Unspecified),
            U16 = (ushort)random.Next(65536), U32 = (uint)random.Next() * 2, U64 = (ulong)random.Next() << 33 | (ulong)random.Next()
        };
        if (Chance(0.1)) p.F64 = Chance(0.5) ? double.NaN : -0.0;
        p.S = AnyString();
        p.S2 = Chance(0.3) ? p.S : AnyString();
        p.Boxed = AnyBoxed(p);
        if (!Chance(0.1)) {
            p.Objects = new object[random.Next(0, 300)];
            for (int i = 0; i < p.Objects.Length; ++i) p.Objects[i] = Chance(0.6) ? null : AnyBoxed(p);
        }
        if (!Chance(0.1)) { p.Ints = new int[random.Next(0, 20)]; for (int i = 0; i < p.Ints.Length; ++i) p.Ints[i] = random.Next(); }
        if (!Chance(0.1)) {
            p.Strings = new string[random.Next(0, 300)];
            for (int i = 0; i < p.Strings.Length; ++i) p.Strings[i] = Chance(0.7) ? null : Chance(0.2) ? p.S : AnyString();
        }
        if (!Chance(0.1)) {
            p.Jagged = new int[random.Next(0, 6)][];
            for (int i = 0; i < p.Jagged.Length; ++i) p.Jagged[i] = Chance(0.3) ? null : Chance(0.2) ? p.Ints : new int[] { random.Next() };
        }
        if (!Chance(0.1)) { p.Grid = new int[random.Next(0, 4), random.Next(0, 4)]; if (p.Grid.Length > 0) p.Grid[0, 0] = random.Next(); }
        if (!Chance(0.1)) {
            p.Colors2D = new eUnitColor[random.Next(0, 4), random.Next(0, 4)];
            if (p.Colors2D.Length > 0) p.Colors2D[p.Colors2D.GetLength(0) - 1, 0] = eUnitColor.Gray;
        }
        p.Point = new ProbePoint { X = random.Next(), Y = AnyFloat() };
        if (!Chance(0.1)) { p.Points = new ProbePoint[random.Next(0, 4)]; for (int i = 0; i < p.Points.Length; ++i) p.Points[i].X = i; }
        if (!Chance(0.2)) { p.List = new List<int>(); for (int i = random.Next(0, 6); i > 0; --i) p.List.Add(random.Next()); }
        if (Chance(0.5)) {
            // Mono's writer fails on one-dimensional offset arrays of anything but primitives.
            var offset = Array.CreateInstance(typeof(int), new[] { random.Next(0, 30) }, new[] { random.Next(-5, 5) });
            for (int i = 0; i < offset.Length; ++i) offset.SetValue(random.Next(), offset.GetLowerBound(0) + i);
            p.Offset = offset;
        }
        if (Chance(0.5)) {
            var offset = Array.CreateInstance(Chance(0.5) ? typeof(object) : typeof(int), new[] { random.Next(0, 3), random.Next(0, 4) }, new[] { 1, -2 });
            if (offset.Length > 0) offset.SetValue(offset.GetType().GetElementType() == typeof(int) ? (object)7 : "x", 1, -2);
            p.Offset2D = offset;
        }
        p.Next = depth > 0 && Chance(0.5) ? Probe(depth - 1) : Chance(0.3) ? p : null;
        return p;
    }
}

sealed class ReferenceComparer : IEqualityComparer<object> {
    public new bool Equals(object a, object b) { return ReferenceEquals(a, b); }
    public int GetHashCode(object o) { return RuntimeHelpers.GetHashCode(o); }
}

// The canonical dump; keep in step with nrbf::dump().
class Dumper {
    readonly Dictionary<object, int> numbers = new Dictionary<object, int>(new ReferenceComparer());
    readonly Queue<object> queue = new Queue<object>();
    readonly StringBuilder text = new StringBuilder();

    public string Run(object root) {
        Number(root);
        while (queue.Count > 0) DumpObject(queue.Dequeue());
        return text.ToString();
    }

    string Number(object o) {
        int n;
        if (!numbers.TryGetValue(o, out n)) { n = numbers.Count + 1; numbers[o] = n; queue.Enqueue(o); }
        return "#" + n;
    }

    static FieldInfo[] Fields(Type type) {
        var members = FormatterServices.GetSerializableMembers(type);
        var fields = new FieldInfo[members.Length];
        for (int i = 0; i < members.Length; ++i) fields[i] = (FieldInfo)members[i];
        return fields;
    }

    void DumpObject(object o) {
        text.Append("#").Append(numbers[o]).Append(" ");
        var array = o as Array;
        if (array != null) {
            text.Append("array ").Append(array.GetType().GetElementType().FullName).Append(Dimensions(array)).Append("\n");
            bool boxes = array.GetType().GetElementType() == typeof(object);
            int i = 0;
            foreach (object item in array) text.Append("  [").Append(i++).Append("] = ").Append(Value(item, boxes)).Append("\n");
        } else if (o is string) {
            text.Append("string ").Append(Quote((string)o)).Append("\n");
        } else {
            // A class object, or a box referenced from an object slot.
            text.Append(o.GetType().FullName).Append("\n");
            foreach (var field in Fields(o.GetType()))
                text.Append("  ").Append(field.Name).Append(" = ").Append(Value(field.GetValue(o), field.FieldType == typeof(object))).Append("\n");
        }
    }

    static string Dimensions(Array array) {
        bool offset = false;
        for (int d = 0; d < array.Rank; ++d) offset |= array.GetLowerBound(d) != 0;
        var parts = new string[array.Rank];
        for (int d = 0; d < array.Rank; ++d)
            parts[d] = (offset ? array.GetLowerBound(d) + ":" : "") + array.GetLength(d);
        return "[" + string.Join(",", parts) + "]";
    }

    static string Hex(ulong value, int digits) { return "0x" + value.ToString("X" + digits); }

    // `boxed`: the slot is declared object, so a value type there is a box, referenced like any object.
    string Value(object v, bool boxed) {
        if (v == null) return "null";
        if (v is bool) return (bool)v ? "bool true" : "bool false";
        if (v is byte) return "byte " + v;
        if (v is char) return "char U+" + ((int)(char)v).ToString("X4");
        if (v is decimal) return "decimal " + ((decimal)v).ToString(CultureInfo.InvariantCulture);
        if (v is double) return "double " + Hex((ulong)BitConverter.DoubleToInt64Bits((double)v), 16);
        if (v is short) return "int16 " + v;
        if (v is int) return "int32 " + v;
        if (v is long) return "int64 " + v;
        if (v is sbyte) return "sbyte " + v;
        if (v is float) return "single " + Hex(BitConverter.ToUInt32(BitConverter.GetBytes((float)v), 0), 8);
        if (v is TimeSpan) return "timespan " + ((TimeSpan)v).Ticks;
        if (v is DateTime) { var d = (DateTime)v; return "datetime " + Hex((ulong)d.Ticks | ((ulong)d.Kind << 62), 16); }
        if (v is ushort) return "uint16 " + v;
        if (v is uint) return "uint32 " + v;
        if (v is ulong) return "uint64 " + v;
        if (v is string) return Quote((string)v);
        var type = v.GetType();
        if (!type.IsValueType || boxed) return Number(v);
        var parts = new List<string>();
        foreach (var field in Fields(type)) parts.Add(field.Name + " = " + Value(field.GetValue(v), field.FieldType == typeof(object)));
        return type.FullName + "{" + string.Join(", ", parts) + "}";
    }

    static string Quote(string s) {
        var quoted = new StringBuilder("\"");
        foreach (byte b in Encoding.UTF8.GetBytes(s)) {
            if (b >= 0x20 && b <= 0x7E && b != '"' && b != '\\') quoted.Append((char)b);
            else quoted.Append("\\x").Append(b.ToString("X2"));
        }
        return quoted.Append("\"").ToString();
    }
}
